/*
 * Moves typed values and raw bytes between a file descriptor and one in-memory buffer. A stream is
 * open either for reading or for writing, and the same buffer serves as read-ahead or as pending
 * output. Typed reads go through loadValue to readRaw, which refills by way of fill; typed writes
 * go through storeValue to writeRaw, which empties the buffer by way of flush. _offset counts the
 * bytes the caller has consumed or produced, so it differs from the descriptor's own position
 * while bytes sit in the buffer. Written data is complete in the file only after close.
 */
#include "kit/app/FileStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "kit/utils/ByteArray.h"
#include "kit/text/CodePoints.h"
#include "kit/display/Error.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "kit/utils/DataIORegistration.h"

const String FileStream::READ = "read";
const String FileStream::WRITE = "write";
const String FileStream::APPEND = "append";

namespace {
// Serves as the read-ahead size, the limit on pending output, and the size beyond which transfers
// bypass the buffer.
constexpr size_t kBufferSize = 256 * 1024;
}

FileStream::~FileStream() {
    if (_fd < 0) return;
    try {
        close();
    } catch (...) {
        // A destructor cannot report; callers that care call close themselves.
    }
}

// The message is built from errno as it stands on entry.
void FileStream::ioError() { IOError::raise("File I/O Error. " + _path + ": " + std::strerror(errno), 2038); }

void FileStream::open(const String& path, const String& fileMode) {
    if (_fd >= 0) close();
    int flags;
    if (fileMode == READ) flags = O_RDONLY;
    else if (fileMode == WRITE) flags = O_WRONLY | O_CREAT | O_TRUNC;
    else if (fileMode == APPEND) flags = O_WRONLY | O_CREAT | O_APPEND;
    else ArgumentError::raise("Parameter fileMode must be one of the accepted values.", 2008);
    // Set before the file is opened, so that an error names the new file and not the previous one.
    _path = path;
    int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0) ioError();
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        ioError();
    }
    // The stream's state changes only after both system calls succeed; until then _fd stays -1 and
    // a failed open leaves the stream closed.
    _fd = fd;
    _writing = fileMode != READ;
    _fileSize = uint64_t(st.st_size);
    // Appending to a file of 100 bytes starts at position 100; the other modes start at 0.
    _offset = fileMode == APPEND ? _fileSize : 0;
    _buf.clear();
    _buf.reserve(kBufferSize);
    _bufStart = 0;
}

void FileStream::close() {
    if (_fd < 0) return;
    int fd = _fd;
    bool failed = false;
    int savedErrno = 0;
    if (_writing) {
        try {
            flush();
        } catch (...) {
            // Marked closed before rethrowing, so the destructor does not close the same
            // descriptor number a second time.
            _fd = -1;
            ::close(fd);
            throw;
        }
    }
    // errno is saved because releasing the buffer below may change it before the error is raised.
    if (::close(fd) != 0) { failed = true; savedErrno = errno; }
    _fd = -1;
    _buf.clear();
    _buf.shrink_to_fit();
    // A failed close matters only to a writer, whose data may not have reached the file; a reader
    // has lost nothing.
    if (failed && _writing) {
        errno = savedErrno;
        ioError();
    }
}

void FileStream::requireMode(bool writing) {
    if (_fd < 0 || _writing != writing)
        IOError::raise(writing ? "The file is not open for writing." : "The file is not open for reading.", 2029);
}

uint32_t FileStream::get_bytesAvailable() {
    if (_fd < 0 || _writing) return 0;
    uint64_t left = _fileSize > _offset ? _fileSize - _offset : 0;
    // Capped to fit 32 bits: with 5 GiB left this reports 4294967295.
    return left > 0xFFFFFFFFull ? 0xFFFFFFFFu : uint32_t(left);
}

String FileStream::get_endian() { return _little ? ByteArray::ENDIAN_LITTLE : ByteArray::ENDIAN_BIG; }

void FileStream::set_endian(const String& endian) {
    if (endian == ByteArray::ENDIAN_BIG) _little = false;
    else if (endian == ByteArray::ENDIAN_LITTLE) _little = true;
    else ArgumentError::raise("Parameter endian must be one of the accepted values.", 2008);
}

// ---- Reading ----

void FileStream::fill(size_t need) {
    // Unread bytes move to the front, so need can be compared with the buffer's whole size below.
    if (_bufStart > 0) {
        _buf.erase(_buf.begin(), _buf.begin() + ptrdiff_t(_bufStart));
        _bufStart = 0;
    }
    while (_buf.size() < need) {
        size_t old = _buf.size();
        // Asks for at least a full buffer, so many small reads share one system call: with 10
        // bytes buffered and 14 needed it requests 262144 bytes, not 4.
        size_t want = std::max(need - old, kBufferSize);
        _buf.resize(old + want);
        ssize_t n;
        do n = ::read(_fd, _buf.data() + old, want); while (n < 0 && errno == EINTR);
        if (n < 0) {
            _buf.resize(old);
            ioError();
        }
        // Drops the part of the buffer that read did not fill. A short read goes round the loop
        // again; zero bytes means the end of the file, and the caller must check how much it got.
        _buf.resize(old + size_t(n));
        if (n == 0) break;
    }
}

void FileStream::readRaw(uint8_t* out, size_t size) {
    requireMode(false);
    if (_buf.size() - _bufStart < size) {
        if (size > kBufferSize) {
            // Large reads go straight into the caller's memory.
            size_t have = _buf.size() - _bufStart;
            // Checked against the size taken at open, before the buffered bytes are used up.
            if (_fileSize - _offset < size) EOFError::raise();
            // The buffered bytes come first in the file, so they go out before the rest is read
            // from the descriptor.
            std::memcpy(out, _buf.data() + _bufStart, have);
            _buf.clear();
            _bufStart = 0;
            size_t done = have;
            while (done < size) {
                ssize_t n;
                do n = ::read(_fd, out + done, size - done); while (n < 0 && errno == EINTR);
                if (n < 0) ioError();
                if (n == 0) EOFError::raise();  // the file shrank under us
                done += size_t(n);
            }
            _offset += size;
            return;
        }
        fill(size);
        // The bytes that fill did get stay buffered and _offset is unchanged, so a smaller read
        // can still succeed.
        if (_buf.size() - _bufStart < size) EOFError::raise();
    }
    std::memcpy(out, _buf.data() + _bufStart, size);
    _bufStart += size;
    _offset += size;
}

// Assembles n bytes, at most 8, most significant first; little-endian order therefore walks the
// array backwards. The bytes 01 02 give 258 in big-endian order and 513 in little-endian order.
uint64_t FileStream::loadValue(int n) {
    uint8_t b[8];
    readRaw(b, size_t(n));
    uint64_t v = 0;
    if (_little) for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[i];
    else for (int i = 0; i < n; ++i) v = (v << 8) | b[i];
    return v;
}

bool FileStream::readBoolean() { return loadValue(1) != 0; }
// The narrowing cast carries the sign: byte FF reads as -1 here and as 255 in readUnsignedByte.
// The 16-bit and 32-bit readers work the same way.
int FileStream::readByte() { return int8_t(loadValue(1)); }
uint32_t FileStream::readUnsignedByte() { return uint32_t(loadValue(1)); }
int FileStream::readShort() { return int16_t(loadValue(2)); }
uint32_t FileStream::readUnsignedShort() { return uint32_t(loadValue(2)); }
int FileStream::readInt() { return int32_t(uint32_t(loadValue(4))); }
uint32_t FileStream::readUnsignedInt() { return uint32_t(loadValue(4)); }

double FileStream::readFloat() {
    uint32_t bits = uint32_t(loadValue(4));
    float f;
    // Copies the bit pattern; a cast would convert the integer's numeric value instead.
    std::memcpy(&f, &bits, 4);
    return f;
}

double FileStream::readDouble() {
    uint64_t bits = loadValue(8);
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

// The length prefix is two bytes in the stream's current byte order and counts bytes, not
// characters.
String FileStream::readUTF() { return readUTFBytes(readUnsignedShort()); }

String FileStream::readUTFBytes(uint32_t length) {
    String s(length, '\0');
    readRaw(reinterpret_cast<uint8_t*>(s.data()), length);
    // Valid text is returned as read; only malformed input takes the extra pass through
    // wellFormed.
    if (CodePoints::isValid(s)) return s;
    return CodePoints::wellFormed(s);
}

String FileStream::readMultiByte(uint32_t length, const String& charSet) {
    String raw(length, '\0');
    readRaw(reinterpret_cast<uint8_t*>(raw.data()), length);
    return ByteArray::decodeText(reinterpret_cast<const uint8_t*>(raw.data()), raw.size(), charSet);
}

void FileStream::readBytes(ByteArray* target, uint32_t offset, uint32_t length) {
    if (!target) throwFault(Fault::NullObjectReference);
    requireMode(false);
    // A length of zero stands for everything left, up to the 32-bit cap of get_bytesAvailable.
    if (length == 0) length = get_bytesAvailable();
    if (get_bytesAvailable() < length) EOFError::raise();
    auto& dst = target->bytes();
    // The target grows when needed but is never cut. Reading 5 bytes to offset 10 of a 4-byte
    // array makes it 15 bytes long, with zeros in the gap.
    if (size_t(offset) + length > dst.size()) dst.resize(size_t(offset) + length, 0);
    readRaw(dst.data() + offset, length);
}

// ---- Writing ----

void FileStream::flush() {
    // write may accept only part of the data, so the loop resumes after the bytes taken. The
    // buffer is cleared only once all of it is out.
    size_t done = 0;
    while (done < _buf.size()) {
        ssize_t n;
        do n = ::write(_fd, _buf.data() + done, _buf.size() - done); while (n < 0 && errno == EINTR);
        if (n < 0) ioError();
        done += size_t(n);
    }
    _buf.clear();
}

void FileStream::writeAt(uint64_t offset, const uint8_t* data, size_t size) {
    requireMode(true);
    // The bytes to be replaced may still be pending; written later, they would land after this
    // change instead of under it.
    flush();
    size_t done = 0;
    while (done < size) {
        ssize_t n;
        // pwrite leaves the descriptor's position alone, so the next flush continues at the end of
        // the data.
        do n = ::pwrite(_fd, data + done, size - done, off_t(offset + done)); while (n < 0 && errno == EINTR);
        if (n <= 0) ioError();
        done += size_t(n);
    }
}

void FileStream::writeRaw(const uint8_t* data, size_t size) {
    requireMode(true);
    if (_buf.size() + size > kBufferSize) {
        // Pending bytes go first to keep the file in call order. With 262140 bytes buffered, a
        // write of 8 empties the buffer and then starts it afresh with those 8.
        flush();
        if (size >= kBufferSize) {
            // Large writes skip the buffer.
            size_t done = 0;
            while (done < size) {
                ssize_t n;
                do n = ::write(_fd, data + done, size - done); while (n < 0 && errno == EINTR);
                if (n < 0) ioError();
                done += size_t(n);
            }
            _offset += size;
            return;
        }
    }
    _buf.insert(_buf.end(), data, data + size);
    _offset += size;
}

void FileStream::storeValue(uint64_t v, int n) {
    uint8_t b[8];
    // The low byte is taken first and placed at the front or the back according to the byte order:
    // 258 in two bytes becomes 02 01 in little-endian order and 01 02 in big-endian order.
    if (_little) for (int i = 0; i < n; ++i) { b[i] = uint8_t(v); v >>= 8; }
    else for (int i = n - 1; i >= 0; --i) { b[i] = uint8_t(v); v >>= 8; }
    writeRaw(b, size_t(n));
}

void FileStream::writeBoolean(bool value) { storeValue(value ? 1 : 0, 1); }
// Only the low 8 bits are kept: -1 is stored as FF and 256 as 00. writeShort keeps the low 16 bits
// likewise.
void FileStream::writeByte(int value) { storeValue(uint8_t(value), 1); }
void FileStream::writeShort(int value) { storeValue(uint16_t(value), 2); }
void FileStream::writeInt(int value) { storeValue(uint32_t(value), 4); }
void FileStream::writeUnsignedInt(uint32_t value) { storeValue(value, 4); }

void FileStream::writeFloat(double value) {
    float f = float(value);
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    storeValue(bits, 4);
}

void FileStream::writeDouble(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    storeValue(bits, 8);
}

void FileStream::writeUTF(const String& value) {
    // The prefix holds 16 bits, so 65535 bytes is the longest text; the check precedes any output,
    // leaving no stray prefix behind.
    if (value.size() > 0xFFFF) RangeError::raise("The supplied index is out of bounds.", 2006);
    writeShort(int(value.size()));
    writeUTFBytes(value);
}

void FileStream::writeUTFBytes(const String& value) {
    writeRaw(reinterpret_cast<const uint8_t*>(value.data()), value.size());
}

void FileStream::writeMultiByte(const String& value, const String& charSet) {
    writeUTFBytes(ByteArray::encodeText(value, charSet));
}

void FileStream::writeBytes(ByteArray* source, uint32_t offset, uint32_t length) {
    if (!source) throwFault(Fault::NullObjectReference);
    size_t n = source->size();
    if (offset > n) RangeError::raise("The supplied index is out of bounds.", 2006);
    // Zero means the rest of the source; with offset equal to its size, nothing is written.
    if (length == 0) length = uint32_t(n - offset);
    if (size_t(offset) + length > n) RangeError::raise("The supplied index is out of bounds.", 2006);
    writeRaw(source->data() + offset, length);
}

RT_REGISTER_CLASS(FileStream, "FileStream", Object) {
    b.implements(IDataInput::staticClass());
    b.implements(IDataOutput::staticClass());
    RT_METHOD(open);
    RT_METHOD(close);
    RT_PROP_ONLY_READONLY(position);
    RT_PROP_ONLY_READONLY(bytesAvailable);
    RT_PROP_ONLY(endian);
    KIT_REGISTER_DATA_IO_METHODS();
}
