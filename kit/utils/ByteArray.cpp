/*
 * Holds a growable byte buffer with a read/write position, and turns numbers, text and compressed
 * data into bytes and back. Reads obtain their bytes from take and writes obtain their room from
 * put; these two check bounds and advance the position, so the typed methods only convert.
 * Multi-byte numbers follow the current endian setting, which writer and reader must share. Text
 * passes through iconv unless its character set is UTF-8, and compression replaces the whole
 * buffer rather than working from the position.
 */
#include "kit/utils/ByteArray.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>

#include "kit/text/CodePoints.h"
#include "kit/display/Error.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Deflate.h"
#include "runtime/Exception.h"
#include "kit/utils/DataIORegistration.h"

const String ByteArray::ENDIAN_BIG = "bigEndian";
const String ByteArray::ENDIAN_LITTLE = "littleEndian";
const String ByteArray::ZLIB = "zlib";
const String ByteArray::DEFLATE = "deflate";

namespace {

// The largest value a 32-bit position or length can hold, 4294967295.
constexpr size_t kMaxLength = std::numeric_limits<uint32_t>::max();

// An empty name counts as zlib; a name that is neither constant raises, so callers need no check
// of their own.
bool isZlib(const String& algorithm) {
    if (algorithm == ByteArray::ZLIB || algorithm.empty()) return true;
    if (algorithm == ByteArray::DEFLATE) return false;
    ArgumentError::raise("Parameter algorithm must be one of the accepted values.", 2008);
}

// Hands over the output only once the status has passed; a failed status raises before anything is
// moved.
std::vector<uint8_t> checked(Deflate::Status s, std::vector<uint8_t>& out, size_t limit) {
    ByteArray::checkInflate(s, limit);
    return std::move(out);
}

// Converts in one pass where it can, growing the output or skipping a bad byte and resuming where
// iconv stopped. iconv advances src and dst itself, so what is already converted is never redone.
String iconvConvert(const char* in, size_t size, const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1)) return String(in, size);  // an unknown character set reads as UTF-8
    String out;
    // A first guess, not a bound: 3 input bytes get 28 bytes of room, and the loop grows it if
    // that is too little.
    out.resize(size * 4 + 16);
    char* src = const_cast<char*>(in);
    size_t srcLeft = size;
    char* dst = out.data();
    size_t dstLeft = out.size();
    while (srcLeft > 0) {
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != size_t(-1)) break;
        if (errno == E2BIG) {
            // resize may move the buffer, so the write place is kept as an offset and dst is
            // rebuilt from it.
            size_t used = size_t(dst - out.data());
            out.resize(out.size() * 2);
            dst = out.data() + used;
            dstLeft = out.size() - used;
        } else {
            // An invalid or incomplete sequence: replace one byte and go on.
            ++src;
            --srcLeft;
            // The replacement mark is written without iconv, so room for it has to be checked
            // here.
            if (dstLeft == 0) {
                size_t used = size_t(dst - out.data());
                out.resize(out.size() * 2);
                dst = out.data() + used;
                dstLeft = out.size() - used;
            }
            *dst++ = '?';
            --dstLeft;
        }
    }
    // Cuts the unused room off, leaving just the bytes written.
    out.resize(size_t(dst - out.data()));
    iconv_close(cd);
    return out;
}

// Compares without regard to case, so "UTF-8" and "utf8" both match. The cast matters because
// tolower is undefined for negative char values.
bool isUtf8Name(const String& charSet) {
    String s;
    for (char c : charSet) s += char(std::tolower(static_cast<unsigned char>(c)));
    return s == "utf-8" || s == "utf8";
}

}  // namespace

Ref<ByteArray> ByteArray::fromString(const String& bytes) {
    return make<ByteArray>(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

// ---- Size and position ----

void ByteArray::set_length(uint32_t n) {
    // Growing fills with zeros; shrinking pulls the position back to the new end.
    _data.resize(n, 0);
    if (_position > n) _position = n;
}

uint32_t ByteArray::get_bytesAvailable() {
    // A position past the end gives 0; the bare subtraction would wrap to a huge number.
    return _position < _data.size() ? uint32_t(_data.size() - _position) : 0;
}

String ByteArray::get_endian() { return _little ? ENDIAN_LITTLE : ENDIAN_BIG; }

void ByteArray::set_endian(const String& endian) {
    if (endian == ENDIAN_BIG) _little = false;
    else if (endian == ENDIAN_LITTLE) _little = true;
    else ArgumentError::raise("Parameter endian must be one of the accepted values.", 2008);
}

// Also asks for the memory to be given back. The endian setting stays.
void ByteArray::clear() {
    _data.clear();
    _data.shrink_to_fit();
    _position = 0;
}

// ---- Primitive access ----

const uint8_t* ByteArray::take(size_t n) {
    // Subtracting instead of adding n to the position avoids overflow. A failed check leaves the
    // position where it was.
    if (_position > _data.size() || _data.size() - _position < n) EOFError::raise();
    // The pointer leads into the buffer itself, so it must be used before anything resizes _data.
    const uint8_t* p = _data.data() + _position;
    _position += uint32_t(n);
    return p;
}

// Makes room for n bytes at the position, overwriting what lies there and growing only beyond the
// end. The caller must fill the returned bytes before the next resize.
uint8_t* ByteArray::put(size_t n) {
    size_t end = size_t(_position) + n;
    if (end > kMaxLength) RangeError::raise("The byte array cannot grow past 4 GiB.", 1506);
    if (end > _data.size()) {
        // At least doubling keeps many small writes cheap: with capacity 100, a write ending at
        // 101 reserves 200.
        if (end > _data.capacity()) _data.reserve(std::max(end, _data.capacity() * 2));
        _data.resize(end, 0);  // a position past the end zero-fills the gap
    }
    uint8_t* p = _data.data() + _position;
    _position = uint32_t(end);
    return p;
}

namespace {
// Builds the number from its most significant byte down, whatever the host's own byte order: bytes
// 01 02 give 258 big-endian and 513 little-endian.
uint64_t loadUnsigned(const uint8_t* p, int n, bool little) {
    uint64_t v = 0;
    if (little) for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
    else for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
    return v;
}
// The mirror of loadUnsigned: peels off the low byte first and places it at the front or the back.
void storeUnsigned(uint8_t* p, uint64_t v, int n, bool little) {
    if (little) for (int i = 0; i < n; ++i) { p[i] = uint8_t(v); v >>= 8; }
    else for (int i = n - 1; i >= 0; --i) { p[i] = uint8_t(v); v >>= 8; }
}
}  // namespace

// ---- Reading ----

bool ByteArray::readBoolean() { return *take(1) != 0; }
// The narrow signed cast extends the sign: byte 0xFF reads as -1, where readUnsignedByte gives
// 255.
int ByteArray::readByte() { return int8_t(*take(1)); }
uint32_t ByteArray::readUnsignedByte() { return *take(1); }
int ByteArray::readShort() { return int16_t(loadUnsigned(take(2), 2, _little)); }
uint32_t ByteArray::readUnsignedShort() { return uint32_t(loadUnsigned(take(2), 2, _little)); }
int ByteArray::readInt() { return int32_t(uint32_t(loadUnsigned(take(4), 4, _little))); }
uint32_t ByteArray::readUnsignedInt() { return uint32_t(loadUnsigned(take(4), 4, _little)); }

double ByteArray::readFloat() {
    uint32_t bits = uint32_t(loadUnsigned(take(4), 4, _little));
    float f;
    // Copies the bit pattern; a cast would convert the integer's value instead.
    std::memcpy(&f, &bits, 4);
    return f;
}

double ByteArray::readDouble() {
    uint64_t bits = loadUnsigned(take(8), 8, _little);
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

String ByteArray::readUTF() {
    // Remembered so that a string cut short puts the position back before its length prefix, and
    // the read can be tried again once more bytes have arrived.
    uint32_t saved = _position;
    uint32_t n = readUnsignedShort();
    if (get_bytesAvailable() < n) {
        _position = saved;
        EOFError::raise();
    }
    return readUTFBytes(n);
}

// The length counts bytes, not characters, and the result is made well-formed UTF-8.
String ByteArray::readUTFBytes(uint32_t length) {
    const uint8_t* p = take(length);
    return CodePoints::wellFormed(reinterpret_cast<const char*>(p), length);
}

String ByteArray::readMultiByte(uint32_t length, const String& charSet) {
    const uint8_t* p = take(length);
    return decodeText(p, length, charSet);
}

// Reads from this array's position into target at offset, leaving the target's own position alone.
// Length 0 means all the remaining bytes.
void ByteArray::readBytes(ByteArray* target, uint32_t offset, uint32_t length) {
    if (!target) throwFault(Fault::NullObjectReference);
    if (length == 0) length = get_bytesAvailable();
    const uint8_t* src = take(length);
    if (size_t(offset) + length > kMaxLength) RangeError::raise("The supplied index is out of bounds.", 2006);
    if (target == this) {
        // Copied first because the resize may move the buffer src points into, and the two ranges
        // may overlap.
        std::vector<uint8_t> copy(src, src + length);
        if (size_t(offset) + length > _data.size()) _data.resize(size_t(offset) + length, 0);
        std::memcpy(_data.data() + offset, copy.data(), length);
        return;
    }
    auto& dst = target->_data;
    if (size_t(offset) + length > dst.size()) dst.resize(size_t(offset) + length, 0);
    if (length) std::memcpy(dst.data() + offset, src, length);
}

// ---- Writing ----

void ByteArray::writeBoolean(bool value) { *put(1) = value ? 1 : 0; }
void ByteArray::writeByte(int value) { *put(1) = uint8_t(value); }
// Keeps the low 16 bits, so -1 is stored as FF FF and 65537 as 1.
void ByteArray::writeShort(int value) { storeUnsigned(put(2), uint16_t(value), 2, _little); }
void ByteArray::writeInt(int value) { storeUnsigned(put(4), uint32_t(value), 4, _little); }
void ByteArray::writeUnsignedInt(uint32_t value) { storeUnsigned(put(4), value, 4, _little); }

void ByteArray::writeFloat(double value) {
    // Narrows to single precision: 0.1 reads back as about 0.1000000015.
    float f = float(value);
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    storeUnsigned(put(4), bits, 4, _little);
}

void ByteArray::writeDouble(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    storeUnsigned(put(8), bits, 8, _little);
}

void ByteArray::writeUTF(const String& value) {
    // The prefix has 16 bits, so 65535 bytes is the most it can describe; checked before anything
    // is written.
    if (value.size() > 0xFFFF) RangeError::raise("The supplied index is out of bounds.", 2006);
    writeShort(int(value.size()));
    writeUTFBytes(value);
}

void ByteArray::writeUTFBytes(const String& value) {
    writeRaw(reinterpret_cast<const uint8_t*>(value.data()), value.size());
}

void ByteArray::writeMultiByte(const String& value, const String& charSet) {
    writeUTFBytes(encodeText(value, charSet));
}

void ByteArray::writeBytes(ByteArray* source, uint32_t offset, uint32_t length) {
    if (!source) throwFault(Fault::NullObjectReference);
    size_t n = source->_data.size();
    if (offset > n) RangeError::raise("The supplied index is out of bounds.", 2006);
    // Length 0 means everything from offset on: 10 source bytes with offset 4 give 6.
    if (length == 0) length = uint32_t(n - offset);
    if (size_t(offset) + length > n) RangeError::raise("The supplied index is out of bounds.", 2006);
    if (source == this) {
        // Appending to itself may move the buffer in put, which would leave a direct source
        // pointer dangling.
        std::vector<uint8_t> copy(_data.begin() + offset, _data.begin() + offset + length);
        writeRaw(copy.data(), copy.size());
        return;
    }
    writeRaw(source->_data.data() + offset, length);
}

void ByteArray::writeRaw(const uint8_t* bytes, size_t size) {
    // An empty write does nothing at all: put(0) would still zero-fill up to a position past the
    // end.
    if (size == 0) return;
    std::memcpy(put(size), bytes, size);
}

// ---- Compression ----

void ByteArray::compress(const String& algorithm) {
    // Compresses the whole buffer into a separate one, so a result that is too large raises with
    // the data intact.
    std::vector<uint8_t> out =
        Deflate::compress(_data.data(), _data.size(), isZlib(algorithm) ? Deflate::Format::Zlib : Deflate::Format::Raw);
    if (out.size() > kMaxLength) RangeError::raise("The byte array cannot grow past 4 GiB.", 1506);
    out.shrink_to_fit();
    _data = std::move(out);
    // Leaves the position at the end, whereas uncompress sets it to 0, ready for reading.
    _position = uint32_t(_data.size());
}

// Ok and End both count as success. The two failures share error number 2058 and differ in their
// message.
void ByteArray::checkInflate(Deflate::Status status, size_t limit) {
    if (status == Deflate::Status::Ok || status == Deflate::Status::End) return;
    if (status == Deflate::Status::TooLarge)
        IOError::raise("Decompressed data exceeds the limit of " + std::to_string(limit) + " bytes.", 2058);
    IOError::raise("There was an error decompressing the data.", 2058);
}

void ByteArray::uncompress(const String& algorithm, int64_t maxOutput) {
    Deflate::Format format = isZlib(algorithm) ? Deflate::Format::Zlib : Deflate::Format::Raw;
    // A negative maxOutput means no limit but the array's own; larger requests are capped to that
    // too.
    size_t limit = maxOutput < 0 ? kMaxLength : size_t(std::min<int64_t>(maxOutput, int64_t(kMaxLength)));
    std::vector<uint8_t> out;
    // The inflated bytes gather in out and replace _data only after the status check, so a failure
    // keeps the compressed data and the position.
    if (maxOutput >= 0)
        _data = checked(Deflate::inflateBounded(_data.data(), _data.size(), format, limit, out), out, limit);
    else
        _data = checked(Deflate::inflateAll(_data.data(), _data.size(), format, limit, out), out, limit);
    _position = 0;
}

String ByteArray::toString() {
    // Skips a leading UTF-8 byte order mark (EF BB BF). The text is taken from the start, whatever
    // the position.
    size_t skip = (_data.size() >= 3 && _data[0] == 0xEF && _data[1] == 0xBB && _data[2] == 0xBF) ? 3 : 0;
    return String(reinterpret_cast<const char*>(_data.data()) + skip, _data.size() - skip);
}

// ---- Character sets ----

String ByteArray::encodeText(const String& utf8, const String& charSet) {
    // A character set iconv does not know also yields the UTF-8 bytes unchanged, through
    // iconvConvert.
    if (isUtf8Name(charSet)) return utf8;
    return iconvConvert(utf8.data(), utf8.size(), charSet.c_str(), "UTF-8");
}

String ByteArray::decodeText(const uint8_t* bytes, size_t size, const String& charSet) {
    const char* in = reinterpret_cast<const char*>(bytes);
    if (isUtf8Name(charSet)) return CodePoints::wellFormed(in, size);
    // iconv writes well-formed text; a character set it does not know leaves the bytes as they are.
    String text = iconvConvert(in, size, "UTF-8", charSet.c_str());
    // Valid text is returned as it is; the repair is for bytes that came through unconverted.
    return CodePoints::isValid(text) ? text : CodePoints::wellFormed(text);
}

RT_REGISTER_INTERFACE(IDataInput, "IDataInput");
RT_REGISTER_INTERFACE(IDataOutput, "IDataOutput");

RT_REGISTER_CLASS(ByteArray, "ByteArray", Object) {
    b.implements(IDataInput::staticClass());
    b.implements(IDataOutput::staticClass());
    RT_PROP_ONLY(length);
    RT_PROP_ONLY(position);
    RT_PROP_ONLY_READONLY(bytesAvailable);
    RT_PROP_ONLY(endian);
    RT_METHOD(clear);
    KIT_REGISTER_DATA_IO_METHODS();
    RT_METHOD(compress, {Dynamic("zlib")});
    // The default of -1 selects the unbounded path in uncompress.
    RT_METHOD(uncompress, {Dynamic("zlib"), Dynamic(-1)});
    RT_METHOD(deflate);
    RT_METHOD(inflate, {Dynamic(-1)});
    RT_METHOD(toString);
}
