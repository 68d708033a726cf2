#pragma once
// What a writer of binary data needs from a sink: a byte array or a file stream.
#include <cstddef>
#include <cstdint>
#include "runtime/Dynamic.h"

class ClassInfo;

class ByteArray;

class IDataOutput {
public:
    static ClassInfo* staticClass();  // registered as an interface
    virtual ~IDataOutput() = default;

    // "bigEndian" or "littleEndian".
    virtual String get_endian() = 0;
    virtual void set_endian(const String& endian) = 0;

    virtual void writeBoolean(bool value) = 0;
    virtual void writeByte(int value) = 0;
    virtual void writeShort(int value) = 0;
    virtual void writeInt(int value) = 0;
    virtual void writeUnsignedInt(uint32_t value) = 0;
    virtual void writeFloat(double value) = 0;
    virtual void writeDouble(double value) = 0;
    // A 16-bit byte length followed by the UTF-8 bytes (RangeError past 65535 bytes).
    virtual void writeUTF(const String& value) = 0;
    virtual void writeUTFBytes(const String& value) = 0;
    virtual void writeMultiByte(const String& value, const String& charSet) = 0;
    // Writes length bytes of source from offset (0: the rest of source).
    virtual void writeBytes(ByteArray* source, uint32_t offset = 0, uint32_t length = 0) = 0;

    // Raw bytes, for typed C++ writers that do not hold them in a byte array.
    virtual void writeRaw(const uint8_t* data, size_t size) = 0;
};
