/*
 * Checks the archives FZip writes, both by reading them back and by looking at byte offsets in the
 * output. buildArchive fills an archive from a list of entries with one fixed date, serialized
 * returns its bytes, and le16 and le32 pick little-endian fields out of them. Other tests cover
 * DOS dates, adding and removing entries, Adler-32 blocks and 16-bit limits. The expected offsets
 * rest on the fixed record sizes: 30 bytes for a local header, 46 for a central one, 22 for the
 * end record.
 */
#include <gtest/gtest.h>

#include "ZipTestSupport.h"
#include "runtime/DynConv.h"
#include "zip/ChecksumUtil.h"
#include "runtime/Function.h"
#include "zip/FZip.h"
#include "zip/FZipEvent.h"

using namespace ziptest;

namespace {

// Months count from 0, so 6 is July. The even second survives the DOS time format, which stores
// seconds in steps of two.
Ref<Date> fixedDate() { return make<Date>(2019, 6, 4, 15, 29, 58); }

struct Entry {
    std::string name;
    std::string content;
    bool compress;
};

Ref<FZip> buildArchive(const std::vector<Entry>& entries) {
    auto zip = make<FZip>();
    for (const auto& e : entries) {
        auto f = zip->addFile(e.name, ByteArray::fromString(e.content).get(), e.compress);
        f->set_date(fixedDate());
    }
    return zip;
}

Ref<ByteArray> serialized(FZip* zip, bool adler = false) {
    auto out = make<ByteArray>();
    zip->serialize(out.get(), adler);
    return out;
}

// The caller must keep at + 3 inside the vector, since operator[] does not check.
uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint32_t le16(const std::vector<uint8_t>& b, size_t at) { return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8; }

// One deflated entry, one stored, and one empty entry whose name is not ASCII.
const std::vector<Entry> kThree = {
    {"a.txt", sampleText(5000, 1), true},
    {"dir/b.bin", sampleBinary(3000, 2), false},
    {"中文/c.txt", "", true},
};

}  // namespace

TEST(FZipWrite, ThreeEntriesRoundTripByteExact) {
    auto zip = buildArchive(kThree);
    auto bytes = serialized(zip.get());

    auto back = make<FZip>();
    std::vector<std::string> seen;
    bool complete = false;
    back->addEventListener("fileLoaded", closure([&](const DynArgs& a) {
        seen.push_back(a[0].as<FZipEvent>()->file->get_filename());
        return Dynamic();
    }));
    back->addEventListener("complete", closure([&](const DynArgs&) { complete = true; return Dynamic(); }));
    EXPECT_TRUE(back->loadBytes(bytes.get()));
    EXPECT_TRUE(complete);
    EXPECT_EQ(seen, (std::vector<std::string>{"a.txt", "dir/b.bin", "中文/c.txt"}));
    ASSERT_EQ(back->getFileCount(), 3);
    for (size_t i = 0; i < kThree.size(); ++i) {
        auto f = back->getFileAt(int(i));
        EXPECT_EQ(f->get_filename(), kThree[i].name);
        EXPECT_EQ(f->get_crc32(), zip->getFileAt(int(i))->get_crc32());
        // Method 8 is deflate and 0 is stored; empty content is stored even when compression was
        // asked for.
        EXPECT_EQ(f->getField("_compressionMethod").toInt(), kThree[i].compress && !kThree[i].content.empty() ? 8 : 0);
    }
    // Written again without touching the content: the same bytes.
    auto again = serialized(back.get());
    // The contents are read only after this comparison, so reading them cannot influence the
    // second writing.
    EXPECT_EQ(again->bytes(), bytes->bytes());
    for (size_t i = 0; i < kThree.size(); ++i)
        EXPECT_EQ(back->getFileAt(int(i))->get_content()->toString(), kThree[i].content);
    EXPECT_EQ(back->getFileByName("dir/b.bin").get(), back->getFileAt(1).get());
}

TEST(FZipWrite, CentralOffsetsFollowTheLocalRecords) {
    auto zip = buildArchive(kThree);
    auto out = serialized(zip.get());
    auto& b = out->bytes();
    // The end record is the last 22 bytes, as no archive comment is written.
    size_t end = b.size() - 22;
    ASSERT_EQ(le32(b, end), FZip::SIG_END_OF_CENTRAL_DIRECTORY);
    EXPECT_EQ(le16(b, end + 8), 3u);
    EXPECT_EQ(le16(b, end + 10), 3u);
    // Size and offset of the central directory must add up to the start of the end record, with no
    // gap between them.
    uint32_t cdSize = le32(b, end + 12), cdOffset = le32(b, end + 16);
    EXPECT_EQ(cdOffset + cdSize, end);
    // First local record: 30 + name + extra + data.
    uint32_t first = 30 + le16(b, 26) + le16(b, 28) + le32(b, 18);
    size_t central1 = cdOffset;
    ASSERT_EQ(le32(b, central1), FZip::SIG_CENTRAL_FILE_HEADER);
    // Offset 42 of a central record holds the position of its local header; the first one is at 0.
    EXPECT_EQ(le32(b, central1 + 42), 0u);
    // The next central record starts after 46 fixed bytes and the name, extra field and comment,
    // whose lengths stand at 28, 30 and 32.
    size_t central2 = central1 + 46 + le16(b, central1 + 28) + le16(b, central1 + 30) + le16(b, central1 + 32);
    ASSERT_EQ(le32(b, central2), FZip::SIG_CENTRAL_FILE_HEADER);
    EXPECT_EQ(le32(b, central2 + 42), first);
    EXPECT_EQ(first, 30 + 5 + zip->getFileAt(0)->get_sizeCompressed());
    // Stored entry: method 0, equal sizes; empty entry: method 0, sizes 0.
    EXPECT_EQ(le16(b, central2 + 10), 0u);
    EXPECT_EQ(le32(b, central2 + 20), 3000u);
    EXPECT_EQ(le32(b, central2 + 24), 3000u);
    // UTF-8 flag on every record.
    EXPECT_EQ(le16(b, 6), 0x0800u);
}

TEST(FZipWrite, DosDateAndTimeBothWays) {
    // DOS time packs hour, minute and half the second: 15, 29 and 29 give 0x7BBD, so seconds 58
    // and 59 both read back as 58. DOS date keeps the year minus 1980 in 7 bits: 1979 gives -1,
    // stored as 127, and reads back as 2107.
    struct Case { int year, month, day, hour, minute, second; uint32_t time, date; int readYear, readSecond; };
    const Case cases[] = {
        {2019, 6, 4, 15, 29, 59, 0x7BBD, 0x4EE4, 2019, 58},
        {2019, 6, 4, 15, 29, 58, 0x7BBD, 0x4EE4, 2019, 58},
        {1980, 0, 1, 0, 0, 0, 0x0000, 0x0021, 1980, 0},
        {2108, 0, 1, 0, 0, 0, 0x0000, 0x0021, 1980, 0},  // year field modulo 128
        {1979, 11, 31, 23, 59, 58, 0xBF7D, 0xFF9F, 2107, 58},
    };
    for (const auto& c : cases) {
        auto zip = make<FZip>();
        auto f = zip->addFileFromString("d.txt", "x");
        f->set_date(make<Date>(c.year, c.month, c.day, c.hour, c.minute, c.second));
        auto out = serialized(zip.get());
        // In the local header the time is at offset 10 and the date at 12.
        EXPECT_EQ(le16(out->bytes(), 10), c.time) << c.year;
        EXPECT_EQ(le16(out->bytes(), 12), c.date) << c.year;
        auto back = make<FZip>();
        back->loadBytes(out.get());
        auto d = back->getFileAt(0)->get_date();
        EXPECT_EQ(d->getFullYear(), c.readYear);
        EXPECT_EQ(d->getMonth(), c.month);
        EXPECT_EQ(d->getDate(), c.day);
        EXPECT_EQ(d->getHours(), c.hour);
        EXPECT_EQ(d->getMinutes(), c.minute);
        EXPECT_EQ(d->getSeconds(), c.readSecond);
    }
}

TEST(FZipWrite, NamesAddRemove) {
    auto zip = make<FZip>();
    zip->addFile("a.txt", ByteArray::fromString("1").get());
    zip->addFile("a.txt", ByteArray::fromString("2").get());
    zip->addFile("a.txt");
    EXPECT_EQ(zip->getFileAt(0)->get_filename(), "a.txt");
    EXPECT_EQ(zip->getFileAt(1)->get_filename(), "(1)a.txt");
    EXPECT_EQ(zip->getFileAt(2)->get_filename(), "(1)(1)a.txt");

    auto texts = make<FZip>();
    texts->addFileFromString("a.txt", "one");
    EXPECT_EQ(errorMessage([&] { texts->addFileFromString("a.txt", "two"); }),
              "File already exists: a.txt. Please remove first.");
    EXPECT_EQ(texts->getFileCount(), 1);
    EXPECT_EQ(texts->getFileAt(0)->getContentAsString(), "one");

    // Inserting at an index; an index past the end appends.
    texts->addFileFromStringAt(0, "first.txt", "0");
    texts->addFileFromStringAt(99, "last.txt", "9");
    EXPECT_EQ(texts->getFileAt(0)->get_filename(), "first.txt");
    EXPECT_EQ(texts->getFileAt(2)->get_filename(), "last.txt");

    // The order is now first.txt, a.txt, last.txt. Removal also drops the name from the lookup and
    // moves last.txt down, so index 2 no longer exists afterwards.
    auto removed = texts->removeFileAt(1);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->get_filename(), "a.txt");
    EXPECT_EQ(texts->getFileByName("a.txt").get(), nullptr);
    EXPECT_EQ(texts->getFileCount(), 2);
    EXPECT_EQ(texts->removeFileAt(2).get(), nullptr);
    EXPECT_EQ(make<FZip>()->removeFileAt(0).get(), nullptr);
}

TEST(FZipWrite, OutputOrderRestoredAndEmptyArchiveWritesNothing) {
    auto zip = buildArchive(kThree);
    auto out = make<ByteArray>();
    // serialize writes little-endian fields but has to hand the output back in the byte order it
    // came with.
    EXPECT_EQ(out->get_endian(), "bigEndian");
    zip->serialize(out.get());
    EXPECT_EQ(out->get_endian(), "bigEndian");
    EXPECT_GT(out->get_length(), 0u);

    // An archive without entries gets no end record either, so reading the result meets the end of
    // input at once.
    auto none = make<ByteArray>();
    make<FZip>()->serialize(none.get());
    EXPECT_EQ(none->get_length(), 0u);
    auto back = make<FZip>();
    EXPECT_FALSE(back->loadBytes(none.get()));
    EXPECT_EQ(back->get_lastError(), "EOF");
}

// The checksum covers the uncompressed bytes, yet taking it must leave the entry's compressed
// data, size and state as they were.
TEST(FZipWrite, Adler32BlocksOnRequestLeaveTheDataAlone) {
    auto zip = buildArchive(kThree);
    // auto makes a copy of the bytes here, so a later change to the entry would show.
    auto before = zip->getFileAt(0)->rawContent().bytes();
    uint32_t sizeBefore = zip->getFileAt(0)->get_sizeCompressed();
    auto out = serialized(zip.get(), true);
    auto& b = out->bytes();
    EXPECT_EQ(zip->getFileAt(0)->rawContent().bytes(), before);
    EXPECT_EQ(zip->getFileAt(0)->get_sizeCompressed(), sizeBefore);
    EXPECT_TRUE(zip->getFileAt(0)->isCompressed);
    // Local record of a.txt: extra length 8, block 0xDADA of 4 bytes.
    EXPECT_EQ(le16(b, 28), 8u);
    // The extra field follows the 30 header bytes and the 5-byte name; 2 bytes of id, 2 of size
    // and 4 of value make up its length of 8.
    EXPECT_EQ(le16(b, 30 + 5), 0xDADAu);
    EXPECT_EQ(le16(b, 30 + 5 + 2), 4u);
    auto back = make<FZip>();
    ASSERT_TRUE(back->loadBytes(out.get()));
    for (int i = 0; i < 3; ++i) {
        auto f = back->getFileAt(i);
        EXPECT_TRUE(f->getField("_hasAdler32").toBool());
        auto plain = ByteArray::fromString(kThree[size_t(i)].content);
        EXPECT_EQ(fromDynamic<uint32_t>(f->getField("_adler32")), ChecksumUtil::Adler32(plain.get()));
        // The reader keeps the Adler-32 apart, so its block does not appear among the other extra
        // fields.
        EXPECT_EQ(f->getField("_extraFields").as<IntMap>()->map.size(), 0u);
    }
}

TEST(FZipWrite, CountsThatDoNotFitAreRefused) {
    auto zip = make<FZip>();
    // The end record counts entries in 16 bits: 65536 does not fit, and removing one gives 65535,
    // the largest count that does. The refusal has to come before anything is written to out.
    for (int i = 0; i < 65536; ++i) zip->addFile(std::to_string(i) + ".f", nullptr, false);
    auto out = make<ByteArray>();
    EXPECT_NE(errorMessage([&] { zip->serialize(out.get()); }).find("Too many entries"), std::string::npos);
    EXPECT_EQ(out->get_length(), 0u);
    zip->removeFileAt(0);
    zip->serialize(out.get());
    EXPECT_EQ(le16(out->bytes(), out->size() - 22 + 10), 65535u);

    auto longName = make<FZip>();
    // Name lengths are 16-bit fields as well, so 70000 bytes are over the maximum of 65535.
    longName->addFile(std::string(70000, 'n'));
    auto out2 = make<ByteArray>();
    EXPECT_NE(errorMessage([&] { longName->serialize(out2.get()); }).find("File name too long"), std::string::npos);
}
