#pragma once
// A file opened for reading or writing in pieces, as a data input and output of the kit,
// so that large data (an archive) moves through a small buffer instead of memory.
#include <cstdint>
#include <vector>
#include "kit/utils/IDataInput.h"
#include "kit/utils/IDataOutput.h"

class FileStream : public Object, public IDataInput, public IDataOutput {
    RT_CLASS(FileStream)
public:
    // File modes of open.
    static const String READ;    // "read": an existing file from its start
    static const String WRITE;   // "write": created or truncated
    static const String APPEND;  // "append": created or written at its end

    FileStream() = default;
    ~FileStream() override;

    // IOError (#2038) when the file cannot be opened; a stream already open is closed first.
    void open(const String& path, const String& fileMode);
    // Flushes pending writes; IOError when they cannot be written.
    void close();
    bool isOpen() const { return _fd >= 0; }
    // Bytes read or written since open (plus the previous size in append mode).
    double get_position() const { return double(_offset); }

    uint32_t get_bytesAvailable() override;
    String get_endian() override;
    void set_endian(const String& endian) override;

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

    // Overwrites bytes already written at offset (a record whose figures are known only
    // after what follows it); the position stays at the end. Write mode only (append mode
    // writes at the end whatever the offset). IOError when it fails.
    void writeAt(uint64_t offset, const uint8_t* data, size_t size);

    // Copies exactly size bytes into out, or throws EOFError and consumes nothing.
    void readRaw(uint8_t* out, size_t size);

private:
    void requireMode(bool writing);
    void flush();
    void fill(size_t need);  // reads ahead until need bytes are buffered or the file ends
    [[noreturn]] void ioError();
    uint64_t loadValue(int n);
    void storeValue(uint64_t v, int n);

    int _fd = -1;
    bool _writing = false;
    bool _little = false;
    String _path;
    uint64_t _offset = 0;     // logical position
    uint64_t _fileSize = 0;   // size at open, for reading
    std::vector<uint8_t> _buf;
    size_t _bufStart = 0;     // read buffer: unread bytes are [_bufStart, _buf.size())
};
