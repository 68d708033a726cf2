/*
 * Drives compression and the ways back from it: inflating a whole buffer with growing output,
 * inflating under a size limit, and an Inflater that hands out pieces and can be fed its input bit
 * by bit. The inputs are generated from fixed seeds, so a failure repeats exactly. Further tests
 * cover damaged input, memory use under a huge limit, checksums, and blocks compressed separately
 * that must join into one stream.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "runtime/Deflate.h"

namespace {

using Format = Deflate::Format;
using Status = Deflate::Status;

// Bytes 0, 7, 14 and so on come from a generator, the rest cycle through 'a' to 'e' by position.
// Bits 16 to 23 are taken because the low bits of such a generator repeat after a short period.
std::vector<uint8_t> sample(size_t n) {
    std::vector<uint8_t> v(n);
    uint32_t x = 12345;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        v[i] = uint8_t(i % 7 == 0 ? (x >> 16) : 'a' + i % 5);  // compressible, not trivially
    }
    return v;
}

using InflateFn = Status (*)(const uint8_t*, size_t, Format, size_t, std::vector<uint8_t>&);

struct Way {
    const char* name;
    InflateFn fn;
};

// Both functions share one signature, so a test can loop over them and demand the same result.
// SIZE_MAX as the limit stands for no limit.
const Way kWays[] = {{"all", &Deflate::inflateAll}, {"bounded", &Deflate::inflateBounded}};

}  // namespace

TEST(Deflate, RoundTripsBothFormatsBothWays) {
    // Size 0 matters on its own: it still packs into a non-empty stream, and the result must be Ok
    // with no bytes. 300000 is well past the 32 KiB window.
    for (size_t n : {size_t(0), size_t(1), size_t(4096), size_t(300000)}) {
        std::vector<uint8_t> plain = sample(n);
        for (Format f : {Format::Zlib, Format::Raw}) {
            std::vector<uint8_t> packed = Deflate::compress(plain.data(), plain.size(), f);
            if (f == Format::Zlib) {
                // The first byte of a zlib header: method 8, deflate, in the low half and a 32 KiB
                // window in the high half. Raw streams have no header to check.
                ASSERT_EQ(packed.at(0), 0x78);
            }
            for (const Way& w : kWays) {
                std::vector<uint8_t> out;
                EXPECT_EQ(w.fn(packed.data(), packed.size(), f, SIZE_MAX, out), Status::Ok) << w.name << n;
                EXPECT_EQ(out, plain) << w.name << n;
            }
        }
    }
}

TEST(Deflate, BadInputIsReportedNotReturned) {
    std::vector<uint8_t> plain = sample(20000);
    std::vector<uint8_t> packed = Deflate::compress(plain.data(), plain.size(), Format::Zlib);
    // Ten bytes take away the 4-byte checksum at the end and the last 6 bytes of the compressed
    // data before it.
    std::vector<uint8_t> truncated(packed.begin(), packed.end() - 10);
    std::vector<uint8_t> trailing = packed;
    trailing.push_back(0);
    // The low half of the first byte must be 8 in a zlib header; here it is 1, so this fails at
    // once.
    std::vector<uint8_t> garbage{1, 2, 3, 4, 5};
    struct Case {
        const char* name;
        const std::vector<uint8_t>& in;
        Status all;  // what the growing inflate says; the one-pass one cannot tell truncation
    };
    for (const Case& c : {Case{"truncated", truncated, Status::Truncated}, Case{"trailing", trailing, Status::Corrupt},
                          Case{"garbage", garbage, Status::Corrupt}}) {
        std::vector<uint8_t> out;
        EXPECT_EQ(Deflate::inflateAll(c.in.data(), c.in.size(), Format::Zlib, SIZE_MAX, out), c.all) << c.name;
        EXPECT_NE(Deflate::inflateBounded(c.in.data(), c.in.size(), Format::Zlib, SIZE_MAX, out), Status::Ok) << c.name;
    }
}

TEST(Deflate, LimitAllowsAnExactFitOnly) {
    std::vector<uint8_t> plain = sample(10000);
    std::vector<uint8_t> packed = Deflate::compress(plain.data(), plain.size(), Format::Raw);
    for (const Way& w : kWays) {
        std::vector<uint8_t> out;
        EXPECT_EQ(w.fn(packed.data(), packed.size(), Format::Raw, plain.size(), out), Status::Ok) << w.name;
        EXPECT_EQ(out, plain) << w.name;
        // One byte short must be refused rather than cut off, so a caller never takes a partial
        // result for the whole.
        EXPECT_EQ(w.fn(packed.data(), packed.size(), Format::Raw, plain.size() - 1, out), Status::TooLarge) << w.name;
        EXPECT_EQ(w.fn(packed.data(), packed.size(), Format::Raw, 0, out), Status::TooLarge) << w.name;
    }
}

TEST(Deflate, InflaterGivesPiecesAndStopsWhereAsked) {
    std::vector<uint8_t> plain = sample(50000);
    std::vector<uint8_t> packed = Deflate::compress(plain.data(), plain.size(), Format::Zlib);
    packed.push_back(0xAB);  // after the stream: left unread
    Deflate::Inflater z(packed.data(), packed.size(), Format::Zlib);
    std::vector<uint8_t> got;
    // 777 does not divide 50000, so the last piece is a partial one: 64 full pieces make 49728
    // bytes, leaving 272.
    uint8_t piece[777];
    Status s = Status::Ok;
    while (s == Status::Ok) {
        size_t n = 0;
        s = z.next(piece, sizeof piece, n);
        ASSERT_LE(n, sizeof piece);
        // Appended before the status is tested, because the call that returns End can also deliver
        // the last bytes.
        got.insert(got.end(), piece, piece + n);
    }
    EXPECT_EQ(s, Status::End);
    EXPECT_EQ(got, plain);
    EXPECT_EQ(z.inputLeft(), 1u);

    std::vector<uint8_t> cut(packed.begin(), packed.begin() + packed.size() / 2);
    Deflate::Inflater t(cut.data(), cut.size(), Format::Zlib);
    std::vector<uint8_t> big(plain.size());
    size_t n = 0;
    s = t.next(big.data(), big.size(), n);
    // The first call may return Ok with what half the input yields; the next one then finds no
    // input left. The pointer and size arguments are computed from n before the call overwrites
    // it.
    if (s == Status::Ok) s = t.next(big.data() + n, big.size() - n, n);
    EXPECT_EQ(s, Status::Truncated);
}

TEST(Deflate, Checksums) {
    const char* text = "123456789";
    const auto* bytes = reinterpret_cast<const uint8_t*>(text);
    EXPECT_EQ(Deflate::crc32(0, bytes, 9), 0xCBF43926u);
    // Passing the first result in as the start value continues the sum: "1234", then "56789",
    // gives the same as all nine bytes.
    EXPECT_EQ(Deflate::crc32(Deflate::crc32(0, bytes, 4), bytes + 4, 5), 0xCBF43926u);  // in pieces
    // Adler-32 starts from 1, where CRC-32 starts from 0.
    EXPECT_EQ(Deflate::adler32(1, bytes, 9), 0x091E01DEu);
}

// A recorded size is a claim: 256 KiB of incompressible data that claims 4 GiB must not
// take room for the claim (once 270 MB, zero-filled), and data that really expands a lot
// still comes out whole.
TEST(Deflate, BoundedRoomFollowsTheOutputNotTheLimit) {
    std::vector<uint8_t> noise(256 << 10);
    uint32_t x = 7;
    for (auto& b : noise) {
        x = x * 1664525u + 1013904223u;
        b = uint8_t(x >> 24);
    }
    // Eight MiB of zeros packs to a tiny fraction of its size, so room guessed from the input is
    // far too small and has to grow.
    std::vector<uint8_t> zeros(8 << 20, 0);
    struct Case {
        const char* name;
        const std::vector<uint8_t>& plain;
    };
    for (const Case& c : {Case{"noise", noise}, Case{"zeros", zeros}}) {
        std::vector<uint8_t> packed = Deflate::compress(c.plain.data(), c.plain.size(), Format::Raw);
        // A new vector for each case, since capacity does not shrink and would carry over. Noise
        // hardly packs, so its bound is a little over 1 MiB; for the zeros it is 16 MiB plus 64
        // KiB.
        std::vector<uint8_t> out;
        ASSERT_EQ(Deflate::inflateBounded(packed.data(), packed.size(), Format::Raw, size_t(0xFFFFFFFFu), out),
                  Status::Ok)
            << c.name;
        EXPECT_EQ(out, c.plain) << c.name;
        // Bounded by the data (a first guess from the input, then doubling), not by the limit.
        EXPECT_LE(out.capacity(), std::max(4 * packed.size(), 2 * c.plain.size()) + (64 << 10)) << c.name;
    }
}

// The decoder's way: the stream arrives in pieces of any size, fed one at a time; between
// pieces the inflater asks for more, and the end comes with the last piece.
TEST(Deflate, InflaterTakesItsInputInPieces) {
    std::vector<uint8_t> plain = sample(200000);
    for (Format f : {Format::Zlib, Format::Raw}) {
        std::vector<uint8_t> packed = Deflate::compress(plain.data(), plain.size(), f);
        // One byte at a time splits even the header and the checksum; packed.size() gives the
        // whole stream in a single feed.
        for (size_t pieceSize : {size_t(1), size_t(1000), packed.size()}) {
            // Starts with no input at all; the format alone is settled here.
            Deflate::Inflater z(nullptr, 0, f);
            std::vector<uint8_t> got;
            uint8_t out[4096];
            // Any value but End lets the loop start.
            Status s = Status::Truncated;
            for (size_t at = 0; at < packed.size() && s != Status::End; at += pieceSize) {
                z.feed(packed.data() + at, std::min(pieceSize, packed.size() - at));
                // One piece of input can yield more than 4096 bytes, so output is drained until
                // the status is no longer Ok, and then the next piece is fed.
                do {
                    size_t n = 0;
                    s = z.next(out, sizeof out, n);
                    got.insert(got.end(), out, out + n);
                } while (s == Status::Ok);
                ASSERT_NE(s, Status::Corrupt) << pieceSize;
            }
            EXPECT_EQ(s, Status::End) << pieceSize;
            EXPECT_EQ(z.inputLeft(), 0u) << pieceSize;
            EXPECT_EQ(got, plain) << pieceSize;
        }
    }
}

// Blocks deflated apart, each with the data before it as its dictionary, make one raw stream
// of the whole; their CRCs combine into the whole's.
TEST(Deflate, BlocksDeflatedApartJoinIntoOneStream) {
    std::vector<uint8_t> plain = sample(300000);
    // Blocks of 70000, 70001 and 159999 bytes, so the cuts do not fall on round boundaries.
    const size_t cuts[] = {0, 70000, 140001, 300000};
    // Deflate can refer back 32 KiB at most, so a longer dictionary would bring nothing.
    const size_t window = 32 << 10;
    std::vector<uint8_t> joined, block;
    uint32_t crc = 0;
    for (size_t i = 0; i + 1 < std::size(cuts); ++i) {
        size_t from = cuts[i], size = cuts[i + 1] - from;
        // The first block has nothing before it and gets an empty dictionary; the second starts at
        // 70000 and gets the bytes from 37232 on. The flag passed below is true for the last
        // block, which has to end the stream.
        size_t dictFrom = from > window ? from - window : 0;
        Deflate::deflateBlock(plain.data() + dictFrom, from - dictFrom, plain.data() + from, size,
                              i + 2 == std::size(cuts), block);
        joined.insert(joined.end(), block.begin(), block.end());
        // Combining needs the length of the second part, not its bytes. The start value 0 is the
        // CRC of no data.
        crc = Deflate::crc32Combine(crc, Deflate::crc32(0, plain.data() + from, size), size);
    }
    std::vector<uint8_t> out;
    ASSERT_EQ(Deflate::inflateAll(joined.data(), joined.size(), Format::Raw, SIZE_MAX, out), Status::Ok);
    EXPECT_EQ(out, plain);
    EXPECT_EQ(crc, Deflate::crc32(0, plain.data(), plain.size()));
    // The dictionary pays: the same blocks without one pack larger.
    std::vector<uint8_t> alone;
    size_t aloneSize = 0;
    for (size_t i = 0; i + 1 < std::size(cuts); ++i) {
        Deflate::deflateBlock(nullptr, 0, plain.data() + cuts[i], cuts[i + 1] - cuts[i], i + 2 == std::size(cuts), alone);
        aloneSize += alone.size();
    }
    EXPECT_LT(joined.size(), aloneSize);
}
