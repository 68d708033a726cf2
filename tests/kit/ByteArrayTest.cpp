/*
 * Checks the byte array as a growing buffer with one position that reads and writes share: typed
 * values in both byte orders, text, bulk copies, compression and access by name. A write leaves
 * the position behind what it wrote, so the tests set it back before they read. Expected failures
 * go through thrownError, which hands out the Error so that a test can check its name and then the
 * state the failed call left behind. Compression is compared with the runtime's Deflate as well as
 * with itself, because a matching pair of mistakes in compress and uncompress would cancel out.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "Utf8Cases.h"
#include "kit/utils/ByteArray.h"
#include "kit/display/Error.h"
#include "runtime/ClassInfo.h"
#include "runtime/Deflate.h"
#include "runtime/Exception.h"

namespace {

// The kit error thrown by f (kept alive in keep), or null when nothing was thrown.
Error* thrownError(const std::function<void()>& f, Dynamic& keep) {
    try {
        f();
    } catch (const DynamicException& e) {
        // The pointer is looked up from keep and not from the exception, which is gone once the
        // handler ends, so keep must outlive the returned pointer. A thrown value that is no Error
        // also gives null, and the callers' null checks then fail as if nothing had been thrown.
        keep = e.value();
        return asError(keep);
    }
    return nullptr;
}

// A fixed seed gives the same bytes on every run. Values stay in 0 to alphabet - 1: a small
// alphabet such as 4 compresses well, the full 256 hardly at all. The alphabet must not be 0,
// since it is the divisor.
std::vector<uint8_t> randomBytes(size_t n, unsigned seed, int alphabet = 256) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = uint8_t(rng() % unsigned(alphabet));
    return v;
}

// A zlib stream as zlib writes it (the runtime's block deflater is zlib's), not as the
// byte array's own compress does (libdeflate).
Ref<ByteArray> zlibOf(const std::vector<uint8_t>& plain) {
    std::vector<uint8_t> raw;
    // The block deflater's output goes in without a wrapper, so the two header bytes are put in
    // front by hand and the checksum of the plain bytes behind.
    Deflate::deflateBlock(nullptr, 0, plain.data(), plain.size(), true, raw);
    std::vector<uint8_t> out = {0x78, 0x9C};
    out.insert(out.end(), raw.begin(), raw.end());
    uint32_t adler = Deflate::adler32(1, plain.data(), plain.size());
    // The zlib format stores the checksum with its highest byte first, whatever byte order the
    // array uses.
    for (int shift : {24, 16, 8, 0}) out.push_back(uint8_t(adler >> shift));
    return make<ByteArray>(out);
}

}  // namespace

TEST(ByteArray, EndiannessOfTypedWrites) {
    struct Case {
        const char* endian;
        std::function<void(ByteArray&)> write;
        std::vector<uint8_t> expected;
    };
    // The whole content is compared, so a write of the wrong width fails too. writeUTF puts the
    // number of bytes in front, not of characters: "hé" is two characters but three bytes. That
    // prefix follows the byte order, while the text after it does not.
    const Case cases[] = {
        {"bigEndian", [](ByteArray& b) { b.writeShort(0x1234); }, {0x12, 0x34}},
        {"littleEndian", [](ByteArray& b) { b.writeShort(0x1234); }, {0x34, 0x12}},
        {"bigEndian", [](ByteArray& b) { b.writeInt(-2); }, {0xFF, 0xFF, 0xFF, 0xFE}},
        {"littleEndian", [](ByteArray& b) { b.writeUnsignedInt(0x04034B50u); }, {0x50, 0x4B, 0x03, 0x04}},
        {"bigEndian", [](ByteArray& b) { b.writeFloat(1.0); }, {0x3F, 0x80, 0x00, 0x00}},
        {"littleEndian", [](ByteArray& b) { b.writeDouble(1.0); }, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        {"bigEndian", [](ByteArray& b) { b.writeUTF("hé"); }, {0x00, 0x03, 'h', 0xC3, 0xA9}},
        {"littleEndian", [](ByteArray& b) { b.writeUTF("ab"); }, {0x02, 0x00, 'a', 'b'}},
    };
    for (const auto& c : cases) {
        ByteArray b;
        EXPECT_EQ(b.get_endian(), "bigEndian");  // the default
        b.set_endian(c.endian);
        c.write(b);
        EXPECT_EQ(b.bytes(), c.expected) << c.endian;
    }
}

TEST(ByteArray, SignedAndUnsignedReadsOfBothOrders) {
    ByteArray b;
    // Filling the storage directly leaves the position at 0, so the first read needs no rewind.
    b.bytes() = {0xFF, 0xFE, 0x80, 0x00, 0x00, 0x01};
    EXPECT_EQ(b.readByte(), -1);
    b.set_position(0);
    EXPECT_EQ(b.readUnsignedByte(), 255u);
    b.set_position(0);
    EXPECT_EQ(b.readShort(), -2);
    b.set_position(0);
    EXPECT_EQ(b.readUnsignedShort(), 0xFFFEu);
    // From offset 2 the bytes are 80 00 00 01, with the top bit set so that the signed and
    // unsigned reads differ. In little-endian order the same bytes give 0x01000080.
    b.set_position(2);
    EXPECT_EQ(b.readInt(), int32_t(0x80000001u));
    b.set_position(2);
    EXPECT_EQ(b.readUnsignedInt(), 0x80000001u);
    b.set_endian("littleEndian");
    b.set_position(0);
    EXPECT_EQ(b.readUnsignedShort(), 0xFEFFu);
    b.set_position(2);
    EXPECT_EQ(b.readUnsignedInt(), 0x01000080u);
    b.set_position(0);
    // FF FE 80 00 taken lowest byte first is 0x0080FEFF. The read ends at position 4 of 6, which
    // leaves two bytes.
    EXPECT_EQ(b.readInt(), int32_t(0x0080FEFF));
    EXPECT_EQ(b.get_bytesAvailable(), 2u);
}

TEST(ByteArray, FloatsAndDoublesRoundTrip) {
    for (const char* endian : {"bigEndian", "littleEndian"}) {
        ByteArray b;
        b.set_endian(endian);
        // 3.5 fits a 32-bit float exactly and can be compared with ==. A third does not, so it
        // goes through the double, which keeps all its bits.
        b.writeFloat(3.5);
        b.writeDouble(-1.0 / 3.0);
        b.writeBoolean(true);
        b.set_position(0);
        EXPECT_EQ(b.readFloat(), 3.5);
        EXPECT_EQ(b.readDouble(), -1.0 / 3.0);
        EXPECT_TRUE(b.readBoolean());
    }
}

TEST(ByteArray, BadEndianNameIsRefused) {
    ByteArray b;
    Dynamic keep;
    // The name must be checked before it is stored, since the old byte order has to be in force
    // after the error.
    Error* e = thrownError([&] { b.set_endian("middle"); }, keep);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->name, "ArgumentError");
    EXPECT_EQ(b.get_endian(), "bigEndian");
}

TEST(ByteArray, LengthGrowsWithZerosAndShrinkMovesPosition) {
    ByteArray b;
    b.writeUTFBytes("abc");
    // Growing does not move the position, which stays at 3 behind "abc". Shrinking below the
    // position, as in the next step, pulls it back to the new end.
    b.set_length(6);
    EXPECT_EQ(b.bytes(), (std::vector<uint8_t>{'a', 'b', 'c', 0, 0, 0}));
    EXPECT_EQ(b.get_position(), 3u);
    b.set_length(1);
    EXPECT_EQ(b.get_position(), 1u);
    // Writing past the end fills the gap with zeros.
    b.set_position(3);
    // Position 3 lies beyond the length of 1, so indexes 1 and 2 become zeros and the 7 lands at
    // index 3.
    b.writeByte(7);
    EXPECT_EQ(b.bytes(), (std::vector<uint8_t>{'a', 0, 0, 7}));
    b.clear();
    EXPECT_EQ(b.get_length(), 0u);
    EXPECT_EQ(b.get_position(), 0u);
}

TEST(ByteArray, ReadBytesLengthZeroTakesTheRest) {
    auto src = ByteArray::fromString("0123456789");
    src->set_position(4);
    ByteArray dst;
    dst.writeUTFBytes("xy");
    // Six bytes remain from position 4. Written at offset 1 they replace the 'y' and grow the
    // target from 2 to 7 bytes.
    src->readBytes(&dst, 1);  // offset 1, length 0
    EXPECT_EQ(dst.toString(), "x456789");
    EXPECT_EQ(src->get_bytesAvailable(), 0u);
    EXPECT_EQ(dst.get_position(), 2u);  // the target's position is not moved

    // A range into a fresh array, then the rest; offsets past the end zero-fill.
    src->set_position(0);
    ByteArray part;
    // Offset 2 in an empty target leaves two zeros in front. Only three bytes are taken, so the
    // source stops at position 3.
    src->readBytes(&part, 2, 3);
    EXPECT_EQ(part.bytes(), (std::vector<uint8_t>{0, 0, '0', '1', '2'}));
    EXPECT_EQ(src->get_position(), 3u);
}

TEST(ByteArray, WriteBytesRangesAndSelfCopy) {
    auto src = ByteArray::fromString("abcdef");
    ByteArray out;
    // Without a length, everything from offset 2 to the end is written, "cdef". The next call adds
    // the range of two bytes from offset 0.
    out.writeBytes(src.get(), 2);
    out.writeBytes(src.get(), 0, 2);
    EXPECT_EQ(out.toString(), "cdefab");
    // Source and target share one buffer, so the six bytes to copy must be fixed before the array
    // grows, and the copy must not read from storage that the growth has replaced.
    out.writeBytes(&out);  // copies itself at the end
    EXPECT_EQ(out.toString(), "cdefabcdefab");
    Dynamic keep;
    // Offset 4 plus length 5 is 9, past the six bytes of the source. A bad range in a write is a
    // RangeError, while reading past the end gives an EOFError.
    Error* e = thrownError([&] { out.writeBytes(src.get(), 4, 5); }, keep);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->name, "RangeError");
}

TEST(ByteArray, ShortReadsThrowEOFErrorAndKeepPosition) {
    // Each entry asks for more than the three bytes 1, 2, 3. In the second entry the first read
    // succeeds and the second finds only one byte left.
    const std::function<void(ByteArray&)> reads[] = {
        [](ByteArray& b) { b.readInt(); },
        [](ByteArray& b) { b.readUnsignedShort(); b.readUnsignedShort(); },
        [](ByteArray& b) { b.readDouble(); },
        [](ByteArray& b) { b.readUTFBytes(4); },
        [](ByteArray& b) { b.readUTF(); },  // says 0x0102 bytes follow
        [](ByteArray& b) { ByteArray t; b.readBytes(&t, 0, 4); },
    };
    for (const auto& read : reads) {
        auto b = make<ByteArray>(std::vector<uint8_t>{1, 2, 3});
        Dynamic keep;
        Error* e = thrownError([&] { read(*b); }, keep);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->name, "EOFError");
        EXPECT_EQ(e->errorID, 2030);
        EXPECT_EQ(e->message, "End of file was encountered");
        // Only an upper bound is checked, because the entry with two reads has already moved the
        // position before it fails.
        EXPECT_LE(b->get_position(), 3u);
    }
    ByteArray empty;
    Dynamic keep;
    EXPECT_NE(thrownError([&] { empty.readByte(); }, keep), nullptr);
}

TEST(ByteArray, CompressRoundTripsAndMatchesZlib) {
    // Covers empty input, a single byte, a long run that shrinks greatly, random bytes that hardly
    // shrink and bytes of only four values.
    const std::vector<std::vector<uint8_t>> inputs = {
        {},
        {'a'},
        std::vector<uint8_t>(100000, 'z'),
        randomBytes(70000, 1),
        randomBytes(300000, 2, 4),
    };
    for (const auto& plain : inputs) {
        for (const char* algorithm : {"zlib", "deflate"}) {
            auto b = make<ByteArray>(plain);
            b->compress(algorithm);
            // compress leaves the position at the end. The uncompress below still finds all the
            // data, so it must work on the whole array and not from the position onward.
            EXPECT_EQ(b->get_position(), b->get_length());
            if (std::string(algorithm) == "zlib") {
                // A standard zlib stream: zlib's inflater (the runtime's streaming one) reads it.
                std::vector<uint8_t> check;
                // SIZE_MAX lifts the bound on the output. The status is asserted first, since the
                // output means little after a failed run.
                ASSERT_EQ(Deflate::inflateAll(b->data(), b->size(), Deflate::Format::Zlib, SIZE_MAX, check),
                          Deflate::Status::Ok);
                EXPECT_EQ(check, plain);
            }
            b->uncompress(algorithm);
            EXPECT_EQ(b->bytes(), plain);
            EXPECT_EQ(b->get_position(), 0u);
        }
    }
    // And what zlib writes, we read.
    auto plain = randomBytes(50000, 3, 16);
    auto z = zlibOf(plain);
    // Without an argument the format is zlib, the wrapper that zlibOf has built.
    z->uncompress();
    EXPECT_EQ(z->bytes(), plain);
    auto d = make<ByteArray>(plain);
    d->deflate();
    d->inflate();
    EXPECT_EQ(d->bytes(), plain);
}

TEST(ByteArray, UncompressOfDamagedDataThrowsAndKeepsTheBytes) {
    auto plain = randomBytes(20000, 4, 8);
    auto good = zlibOf(plain);
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // Damages the header, the data, the trailer and the length in turn. Cutting or changing the
    // last byte leaves the compressed data whole, so only a full check of the checksum finds it.
    // Flipped data may still decode to something, and then the checksum has to catch it. The extra
    // zero byte demands that the stream ends exactly where the array does.
    const Case cases[] = {
        {"truncated", [](std::vector<uint8_t>& v) { v.resize(v.size() / 2); }},
        {"trailer cut", [](std::vector<uint8_t>& v) { v.resize(v.size() - 1); }},
        {"bad adler", [](std::vector<uint8_t>& v) { v.back() ^= 1; }},
        {"bad header", [](std::vector<uint8_t>& v) { v[0] = 0x00; }},
        {"flipped data", [](std::vector<uint8_t>& v) { v[v.size() / 2] ^= 0x55; }},
        {"trailing junk", [](std::vector<uint8_t>& v) { v.push_back(0); }},
        {"not zlib", [](std::vector<uint8_t>& v) { v.assign({'h', 'e', 'l', 'l', 'o'}); }},
        {"empty", [](std::vector<uint8_t>& v) { v.clear(); }},
    };
    for (const auto& c : cases) {
        // Each case damages its own copy, so the good stream stays whole for the next one.
        auto bytes = good->bytes();
        c.damage(bytes);
        auto b = make<ByteArray>(bytes);
        b->set_position(1 < bytes.size() ? 1 : 0);
        Dynamic keep;
        Error* e = thrownError([&] { b->uncompress(); }, keep);
        ASSERT_NE(e, nullptr) << c.what;
        EXPECT_EQ(e->name, "IOError") << c.what;
        // The damage may show only at the checksum, after all the data has been decoded, so
        // uncompress must not replace the array's bytes before the whole stream has been accepted.
        EXPECT_EQ(b->bytes(), bytes) << c.what;  // nothing lost
    }
}

TEST(ByteArray, InflatePastItsBoundThrows) {
    std::vector<uint8_t> plain(1 << 20, 0);  // a megabyte of zeros deflates to ~1 KiB
    for (const char* algorithm : {"zlib", "deflate"}) {
        auto b = make<ByteArray>(plain);
        b->compress(algorithm);
        auto packed = b->bytes();
        Dynamic keep;
        // The bound counts output bytes: the plain data has 1048576, so a bound of 1048575 is one
        // too few.
        Error* e = thrownError([&] { b->uncompress(algorithm, (1 << 20) - 1); }, keep);
        ASSERT_NE(e, nullptr) << algorithm;
        EXPECT_NE(e->message.find("limit"), String::npos);
        // The array must still hold the packed bytes here, because the next call unpacks the same
        // array with a bound that fits.
        EXPECT_EQ(b->bytes(), packed);
        // Exactly at the bound is fine.
        b->uncompress(algorithm, 1 << 20);
        EXPECT_EQ(b->size(), plain.size());
    }
    auto empty = make<ByteArray>();
    empty->compress();
    // An empty result fits even a bound of 0.
    empty->uncompress("zlib", 0);
    EXPECT_EQ(empty->size(), 0u);
}

TEST(ByteArray, ReflectiveAccessUsesTheSameRules) {
    Ref<Object> o = ClassRegistry::find("ByteArray")->create({});
    o->setField("endian", Dynamic("littleEndian"));
    // Little-endian order stores 0x0102 as 02 01, so the first byte read back is 2. A 1 would mean
    // that the byte order set by name had not reached the write.
    o->callMethod("writeShort", {Dynamic(0x0102)});
    EXPECT_EQ(o->getField("length").toInt(), 2);
    o->setField("position", Dynamic(0));
    EXPECT_EQ(o->callMethod("readUnsignedByte", {}).toInt(), 2);
    Dynamic v(o);
    EXPECT_TRUE(v.isOf(IDataInput::staticClass()));
    EXPECT_TRUE(v.isOf(IDataOutput::staticClass()));
}

TEST(ByteArray, MultiByteTextInAnotherCharacterSet) {
    ByteArray b;
    b.writeMultiByte("中文", "gb2312");
    EXPECT_EQ(b.bytes(), (std::vector<uint8_t>{0xD6, 0xD0, 0xCE, 0xC4}));
    b.set_position(0);
    // The length counts bytes, not characters: two characters at two bytes each make 4.
    EXPECT_EQ(b.readMultiByte(4, "gb2312"), "中文");
    b.set_position(0);
    b.writeMultiByte("ab", "utf-8");
    b.set_position(0);
    // Only the two bytes just written are read, as the last two of the earlier text still follow
    // them. The name of the character set is matched without regard to case.
    EXPECT_EQ(b.readMultiByte(2, "UTF-8"), "ab");
}

// Bytes read as UTF-8 text come out well-formed, each maximal ill-formed subpart one
// U+FFFD; the position moves over all the bytes read and the bytes stay as they are.
TEST(ByteArray, TextReadsAreWellFormedUtf8) {
    for (const auto& c : utf8cases::all()) {
        SCOPED_TRACE(c.what);
        uint32_t n = uint32_t(c.bytes.size());
        // The '|' guards the end: a broken sequence in last place must neither swallow it nor move
        // the position past n.
        Ref<ByteArray> b = ByteArray::fromString(c.bytes + "|");
        EXPECT_EQ(b->readUTFBytes(n), c.text);
        EXPECT_EQ(b->get_position(), n);
        EXPECT_EQ(b->readUTFBytes(1), "|");
        b->set_position(0);
        EXPECT_EQ(b->readMultiByte(n, "UTF-8"), c.text);
        b->set_position(0);
        EXPECT_EQ(b->readMultiByte(n, "x-no-such-charset"), c.text);  // read as UTF-8
        EXPECT_EQ(String(b->bytes().begin(), b->bytes().end()), c.bytes + "|");

        ByteArray withLength;
        // Prefix and raw bytes are written separately so that ill-formed text reaches readUTF
        // unchanged. The prefix has 16 bits, so n must stay below 65536.
        withLength.writeShort(int(n));
        withLength.writeRaw(reinterpret_cast<const uint8_t*>(c.bytes.data()), n);
        withLength.set_position(0);
        EXPECT_EQ(withLength.readUTF(), c.text);
        EXPECT_EQ(withLength.get_bytesAvailable(), 0u);
    }
}
