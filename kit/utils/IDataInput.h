#pragma once
// What a reader of binary data needs from a source: a byte array, a file stream or a
// URL stream. Reads past the end throw the kit's EOFError.
#include <cstdint>
#include "runtime/Dynamic.h"

class ClassInfo;

class ByteArray;

class IDataInput {
public:
    static ClassInfo* staticClass();  // registered as an interface
    virtual ~IDataInput() = default;

    virtual uint32_t get_bytesAvailable() = 0;
    // "bigEndian" or "littleEndian".
    virtual String get_endian() = 0;
    virtual void set_endian(const String& endian) = 0;

    virtual bool readBoolean() = 0;
    virtual int readByte() = 0;
    virtual uint32_t readUnsignedByte() = 0;
    virtual int readShort() = 0;
    virtual uint32_t readUnsignedShort() = 0;
    virtual int readInt() = 0;
    virtual uint32_t readUnsignedInt() = 0;
    virtual double readFloat() = 0;
    virtual double readDouble() = 0;
    // Text reads give well-formed UTF-8: bytes that are not become U+FFFD.
    // A 16-bit byte length followed by that many UTF-8 bytes.
    virtual String readUTF() = 0;
    virtual String readUTFBytes(uint32_t length) = 0;
    virtual String readMultiByte(uint32_t length, const String& charSet) = 0;
    // Copies length bytes (0: all that are available) into target at offset.
    virtual void readBytes(ByteArray* target, uint32_t offset = 0, uint32_t length = 0) = 0;
};
