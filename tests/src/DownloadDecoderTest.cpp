// A download decoded into its staged file piece by piece as it arrives: the same content
// whatever the pieces, every check at the end, and no staged file after a failure.
#include <gtest/gtest.h>

#include "UpdaterTestSupport.h"
#include "runtime/Deflate.h"
#include "src/DownloadDecoder.h"
#include "src/StagedFlusher.h"

namespace {

// Feeds body in pieces of `piece` bytes (0: whole); answers whether every step succeeded.
bool feed(DownloadDecoder& d, const Bytes& body, size_t piece) {
    // Piece 0 makes one step of the whole body. An empty body gets no write at all, so its result
    // comes from finish() alone.
    size_t step = piece ? piece : std::max<size_t>(body.size(), 1);
    for (size_t at = 0; at < body.size(); at += step) {
        size_t n = std::min(step, body.size() - at);
        // A refused write ends the feed without finish(), so the checks after a failure must hold
        // whichever call reported it.
        if (!d.write(reinterpret_cast<const uint8_t*>(body.data() + at), n)) return false;
    }
    return d.finish();
}

// Low byte first, the order zip headers use: put32 of 0x04034b50 yields 50 4b 03 04, which is "PK"
// followed by 3 and 4.
void put16(Bytes& s, uint32_t v) { s += char(v & 255); s += char((v >> 8) & 255); }
void put32(Bytes& s, uint32_t v) { put16(s, v & 0xFFFF); put16(s, v >> 16); }

// One local header and its data, as a writer streaming to a pipe or a stored entry.
Bytes zipEntry(const Bytes& name, const Bytes& plain, int method, uint32_t flags, uint32_t crc, uint32_t size,
               const Bytes& data) {
    Bytes z;
    // Signature, version needed, flags, method, time and date; 0x21 is the DOS date for 1 January
    // 1980 (month 1 shifted left by 5, plus day 1).
    put32(z, 0x04034b50); put16(z, 20); put16(z, flags); put16(z, uint32_t(method)); put16(z, 0); put16(z, 0x21);
    // Flag bit 3 means the sizes follow the data, so both are written as 0 here. Otherwise the
    // packed size is taken from data, while the CRC and plain size are whatever the caller claims,
    // which lets a case lie about them.
    put32(z, crc); put32(z, (flags & 8) ? 0 : uint32_t(data.size())); put32(z, (flags & 8) ? 0 : size);
    put16(z, uint32_t(name.size())); put16(z, 0);
    z += name + data;
    (void)plain;
    // The result stops after the entry's data, with no central directory, so it can only be
    // decoded from the local header.
    return z;
}

uint32_t crcOf(const Bytes& b) { return Deflate::crc32(0, reinterpret_cast<const uint8_t*>(b.data()), b.size()); }

Bytes rawDeflate(const Bytes& b) {
    Bytes z = zlibOf(b);
    // Drops zlib's 2-byte header and 4-byte Adler-32 trailer, leaving the bare deflate stream that
    // zip method 8 stores.
    return z.substr(2, z.size() - 6);
}

}  // namespace

TEST(DownloadDecoder, EveryFormInAnyPiecesGivesThePlainContent) {
    WorkDir dir;
    Bytes text = pattern(700000, 3);  // several output buffers
    // The prefix fixes the first byte as a lowercase p. Unpacked bodies starting with x or P are
    // expected to fail in the damage test below, so the pattern's own first byte must not decide
    // this case.
    Bytes plain = "plain " + text;
    Bytes described = zipEntry("f", text, 8, 8, 0, 0, rawDeflate(text));
    // The descriptor goes after the packed data: signature, CRC, packed size, then plain size. The
    // header passed 0 for all three values.
    put32(described, 0x08074b50); put32(described, crcOf(text)); put32(described, uint32_t(rawDeflate(text).size()));
    put32(described, uint32_t(text.size()));
    struct Case { const char* name; Bytes body; Bytes expected; };
    const Case cases[] = {
        {"plain", plain, plain},
        {"zlib", zlibOf(text), text},
        {"zip deflated", zipOf({{"a.bin", text}, {"b.bin", "second entry is ignored"}}), text},
        {"zip stored", zipEntry("s.bin", text, 0, 0, crcOf(text), uint32_t(text.size()), text), text},
        {"zip empty entry", zipEntry("e", "", 0, 0, 0, 0, ""), ""},
        {"zip with a data descriptor", described, text},
    };
    for (const Case& c : cases) {
        // Small pieces split the headers too: at 7 bytes, the fixed 30-byte local header spans
        // five writes.
        for (size_t piece : {size_t(0), size_t(1), size_t(7), size_t(4096), size_t(65536 + 3)}) {
            if (piece == 1 && c.body.size() > 200000) continue;  // byte by byte: only the small ones
            // The listed size counts the bytes as transferred, not the decoded content.
            DownloadDecoder d("out/x.bin_temp", int64_t(c.body.size()));
            ASSERT_TRUE(feed(d, c.body, piece)) << c.name << " in pieces of " << piece << ": " << d.error();
            EXPECT_TRUE(d.staged());
            EXPECT_EQ(getFile("out/x.bin_temp"), c.expected) << c.name << " in pieces of " << piece;
            // A staged file is flushed ahead of the swap's barrier.
            StagedFlusher::shared().drain();
            EXPECT_TRUE(d.flushed()) << c.name << " in pieces of " << piece;
        }
    }
}

TEST(DownloadDecoder, DamagedBodiesFailAndLeaveNoStagedFile) {
    WorkDir dir;
    Bytes text = pattern(300000, 5);
    Bytes z = zlibOf(text);
    Bytes badAdler = z;
    // The last byte belongs to the checksum, so the deflate data stays intact and only the
    // comparison at the end can catch this.
    badAdler.back() ^= 1;
    Bytes packed = rawDeflate(text);
    Bytes corrupt = z;
    corrupt[z.size() / 2] ^= 0x55;
    // A listed size of 0 sets no expected length: the last test finishes a 3-byte body with it.
    // Cases listing 0 must therefore fail through their own damage, and only the last two through
    // their length (3 and 5 bytes against 4).
    struct Case { const char* name; Bytes body; int64_t listed; };
    const Case cases[] = {
        {"empty", "", 0},
        {"zlib with a wrong Adler-32", badAdler, 0},
        {"zlib cut short", z.substr(0, z.size() - 10), 0},
        {"zlib with bytes after the stream", z + "tail", 0},
        {"zlib damaged in the middle", corrupt, 0},
        {"plain starting with x", "xylophone", 0},
        {"plain starting with P", "Plain text that is no archive", 0},
        {"zip with a wrong CRC-32", zipEntry("a", text, 8, 0, crcOf(text) ^ 1, uint32_t(text.size()), packed), 0},
        {"zip with a wrong size", zipEntry("a", text, 8, 0, crcOf(text), uint32_t(text.size() + 1), packed), 0},
        {"zip entry claiming bytes it lacks", zipEntry("a", "hello", 0, 0, crcOf("hello"), 5, ""), 0},
        {"zip cut inside the entry",
         zipEntry("a", text, 8, 0, crcOf(text), uint32_t(text.size()), packed).substr(0, 1000), 0},
        {"zip cut inside the header", zipOf({{"a", "x"}}).substr(0, 20), 0},
        {"zip with an unknown method", zipEntry("a", "abc", 12, 0, crcOf("abc"), 3, "abc"), 0},
        {"shorter than listed", "abc", 4},
        {"longer than listed", "abcde", 4},
    };
    for (const Case& c : cases) {
        for (size_t piece : {size_t(0), size_t(3), size_t(8192)}) {
            DownloadDecoder d("out/x.bin_temp", c.listed);
            EXPECT_FALSE(feed(d, c.body, piece)) << c.name << " in pieces of " << piece;
            EXPECT_FALSE(d.staged()) << c.name;
            // Draining first gives any queued flush time to finish, so the next check cannot pass
            // merely because it ran early.
            StagedFlusher::shared().drain();
            EXPECT_FALSE(d.flushed()) << c.name;
            EXPECT_FALSE(d.error().empty()) << c.name;
            // The decoder is still in scope here, so the failure itself must have removed the
            // file, not the destructor.
            EXPECT_FALSE(fileExists("out/x.bin_temp")) << c.name << " in pieces of " << piece;
        }
    }
}

TEST(DownloadDecoder, AbandonedTransferRemovesOnlyItsOwnFile) {
    WorkDir dir;
    {
        DownloadDecoder d("a_temp", 0);
        ASSERT_TRUE(d.write(reinterpret_cast<const uint8_t*>("partial"), 7));
        // The file is there from the first write, before finish(), so abandon() has something to
        // remove.
        EXPECT_TRUE(fileExists("a_temp"));
        d.abandon();
        EXPECT_FALSE(fileExists("a_temp"));
    }
    // A newer run owns the name by the time the old transfer gives up: its file stays.
    DownloadDecoder old("b_temp", 0);
    ASSERT_TRUE(old.write(reinterpret_cast<const uint8_t*>("old"), 3));
    // Both decoders are alive on one name, and the newer one finishes before the older gives up.
    // Deleting by name alone in old.abandon() would lose the finished "new" file.
    DownloadDecoder fresh("b_temp", 0);
    ASSERT_TRUE(fresh.write(reinterpret_cast<const uint8_t*>("new"), 3));
    ASSERT_TRUE(fresh.finish());
    old.abandon();
    EXPECT_EQ(getFile("b_temp"), "new");
}
