#pragma once
// The kit's byte buffer: big-endian by default, a read/write position, typed reads and
// writes, text, and zlib/deflate compression in place. A read past the end throws EOFError.
#include <cstdint>
#include <vector>
#include "kit/utils/IDataInput.h"
#include "kit/utils/IDataOutput.h"
#include "runtime/Deflate.h"

class ByteArray : public Object, public IDataInput, public IDataOutput {
    RT_CLASS(ByteArray)
public:
    // Endianness names "bigEndian", "littleEndian"; algorithm names "zlib", "deflate".
    static const String ENDIAN_BIG;
    static const String ENDIAN_LITTLE;
    static const String ZLIB;
    static const String DEFLATE;
    // No bound on the inflated size.
    static constexpr int64_t UNBOUNDED = -1;

    ByteArray() = default;
    explicit ByteArray(std::vector<uint8_t> bytes) : _data(std::move(bytes)) {}
    static Ref<ByteArray> fromString(const String& bytes);

    // ---- Size and position ----
    uint32_t get_length() const { return uint32_t(_data.size()); }
    // Growing fills with zeros; shrinking moves the position back to the new end.
    void set_length(uint32_t n);
    uint32_t get_position() const { return _position; }
    void set_position(uint32_t p) { _position = p; }
    uint32_t get_bytesAvailable() override;
    String get_endian() override;
    // ArgumentError for anything but "bigEndian" and "littleEndian".
    void set_endian(const String& endian) override;
    bool isLittleEndian() const { return _little; }
    void setLittleEndian(bool little) { _little = little; }
    // Empties the array and sets the position to 0.
    void clear();

    // ---- Raw bytes for typed code ----
    std::vector<uint8_t>& bytes() { return _data; }
    const std::vector<uint8_t>& bytes() const { return _data; }
    uint8_t* data() { return _data.data(); }
    const uint8_t* data() const { return _data.data(); }
    size_t size() const { return _data.size(); }

    // ---- Reading ----
    bool readBoolean() override;
    int readByte() override;
    uint32_t readUnsignedByte() override;
    int readShort() override;
    uint32_t readUnsignedShort() override;
    int readInt() override;
    uint32_t readUnsignedInt() override;
    double readFloat() override;
    double readDouble() override;
    String readUTF() override;
    String readUTFBytes(uint32_t length) override;
    String readMultiByte(uint32_t length, const String& charSet) override;
    void readBytes(ByteArray* target, uint32_t offset = 0, uint32_t length = 0) override;

    // ---- Writing (at the position, growing the array) ----
    void writeBoolean(bool value) override;
    void writeByte(int value) override;
    void writeShort(int value) override;
    void writeInt(int value) override;
    void writeUnsignedInt(uint32_t value) override;
    void writeFloat(double value) override;
    void writeDouble(double value) override;
    void writeUTF(const String& value) override;
    void writeUTFBytes(const String& value) override;
    void writeMultiByte(const String& value, const String& charSet) override;
    void writeBytes(ByteArray* source, uint32_t offset = 0, uint32_t length = 0) override;
    void writeRaw(const uint8_t* data, size_t size) override;

    // ---- Compression, in place over the whole array ----
    // algorithm "zlib" (header, deflate data, Adler-32 trailer) or "deflate" (raw).
    // The position moves to the end of the result on compress, to 0 on uncompress.
    void compress(const String& algorithm = "zlib");
    // Throws IOError when the bytes are not one whole valid stream of that algorithm, or
    // when the result would exceed maxOutput bytes; the array is unchanged then.
    void uncompress(const String& algorithm = "zlib", int64_t maxOutput = UNBOUNDED);
    void deflate() { compress(DEFLATE); }
    void inflate(int64_t maxOutput = UNBOUNDED) { uncompress(DEFLATE, maxOutput); }
    // Throws the IOError that uncompress throws for a failed inflate (anything but Ok or
    // End), so that other inflating code fails with the same texts.
    static void checkInflate(Deflate::Status status, size_t limit);

    // The bytes as they are, a leading byte-order mark skipped: unlike the text reads it
    // checks nothing, so binary content comes through whole.
    String toString() override;

    // ---- Text in a named character set ("utf-8" and whatever iconv knows) ----
    static String encodeText(const String& utf8, const String& charSet);
    static String decodeText(const uint8_t* bytes, size_t size, const String& charSet);

private:
    const uint8_t* take(size_t n);  // advances, or EOFError
    uint8_t* put(size_t n);         // grows as needed, advances

    std::vector<uint8_t> _data;
    uint32_t _position = 0;
    bool _little = false;
};
