/*
 * Expands one macro into a run of RT_METHOD statements, the typed reads first and then the typed
 * writes. The names match virtual methods of IDataInput and IDataOutput; the endian and
 * bytesAvailable accessors and writeRaw are not in the list.
 */
#pragma once
// The by-name methods of a class that both reads and writes binary data (IDataInput and
// IDataOutput), in the order such classes register them. Used inside RT_REGISTER_CLASS.
#include "runtime/ClassBuilder.h"

// The two zeros given for readBytes and for writeBytes repeat the C++ defaults offset = 0 and
// length = 0, so a change to one place has to be made in the other. The last entry has no
// semicolon, which leaves it to the line that uses the macro.
#define KIT_REGISTER_DATA_IO_METHODS()                     \
    RT_METHOD(readBoolean);                                \
    RT_METHOD(readByte);                                   \
    RT_METHOD(readUnsignedByte);                           \
    RT_METHOD(readShort);                                  \
    RT_METHOD(readUnsignedShort);                          \
    RT_METHOD(readInt);                                    \
    RT_METHOD(readUnsignedInt);                            \
    RT_METHOD(readFloat);                                  \
    RT_METHOD(readDouble);                                 \
    RT_METHOD(readUTF);                                    \
    RT_METHOD(readUTFBytes);                               \
    RT_METHOD(readMultiByte);                              \
    RT_METHOD(readBytes, {Dynamic(0), Dynamic(0)});        \
    RT_METHOD(writeBoolean);                               \
    RT_METHOD(writeByte);                                  \
    RT_METHOD(writeShort);                                 \
    RT_METHOD(writeInt);                                   \
    RT_METHOD(writeUnsignedInt);                           \
    RT_METHOD(writeFloat);                                 \
    RT_METHOD(writeDouble);                                \
    RT_METHOD(writeUTF);                                   \
    RT_METHOD(writeUTFBytes);                              \
    RT_METHOD(writeMultiByte);                             \
    RT_METHOD(writeBytes, {Dynamic(0), Dynamic(0)})
