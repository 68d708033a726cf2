/*
 * Exercises one archive entry: its defaults, its content in stored and compressed state, its
 * header fields and its text form. Several tests write an archive with FZip, load it into a second
 * FZip and look at the entries there, because an entry that was read starts in a different state
 * from one just built. Reading content changes that state, so the order of the calls within a test
 * matters. One test switches static flags that other entries in the process share.
 */
#include <gtest/gtest.h>

#include "ZipTestSupport.h"
#include "zip/ChecksumUtil.h"
#include "zip/FZip.h"

using namespace ziptest;

namespace {
// The result goes straight to loadBytes in these tests. With adler set, the entries also carry an
// Adler-32, which the zlib form needs for reading.
Ref<ByteArray> archiveOf(FZip* zip, bool adler = false) {
    auto out = make<ByteArray>();
    zip->serialize(out.get(), adler);
    return out;
}
}  // namespace

TEST(FZipFile, NewEntryDefaultsAndEmptyContent) {
    auto f = make<FZipFile>();
    EXPECT_EQ(f->getField("_compressionMethod").toInt(), 8);
    EXPECT_EQ(f->get_versionNumber(), "2.0");
    EXPECT_EQ(f->get_filename(), "");
    EXPECT_EQ(f->get_date().get(), nullptr);
    ByteArray out;
    // The entry is serialized directly here, so the test itself sets the byte order that zip
    // headers use.
    out.setLittleEndian(true);
    // 30 is the fixed size of a local header; the empty name and content add nothing. Although the
    // entry's method is 8, the header's method field at offset 8 says 0, because there is nothing
    // to deflate.
    EXPECT_EQ(f->serialize(&out, false), 30u);
    EXPECT_EQ(out.bytes()[8], 0);  // method 0
    EXPECT_EQ(f->serialize(nullptr, false), 0u);
    // A null date stands for the current time, so the year check depends on the machine's clock.
    f->set_date(nullptr);
    ASSERT_TRUE(f->get_date());
    EXPECT_GE(f->get_date()->getFullYear(), 2024);
}

TEST(FZipFile, SetContentReplacesAndResetsChecksums) {
    auto f = make<FZipFile>();
    f->setContent(ByteArray::fromString(sampleText(10000, 1)).get());
    EXPECT_TRUE(f->isCompressed);
    auto shorter = ByteArray::fromString("short");
    f->setContent(shorter.get(), false);
    EXPECT_FALSE(f->isCompressed);
    EXPECT_EQ(f->get_content()->toString(), "short");
    EXPECT_EQ(f->get_crc32(), ChecksumUtil::CRC32(shorter.get()));
    EXPECT_EQ(f->get_sizeCompressed(), 5u);
    EXPECT_EQ(f->get_sizeUncompressed(), 5u);
    // Null content counts as empty: sizes and CRC go to 0 and nothing is left compressed.
    f->setContent(nullptr);
    EXPECT_EQ(f->get_content()->get_length(), 0u);
    EXPECT_EQ(f->get_crc32(), 0u);
    EXPECT_EQ(f->get_sizeCompressed(), 0u);
    EXPECT_FALSE(f->isCompressed);

    f->setContentAsString("text", "utf-8", true);
    // Set by hand so that the next call has a flag to clear.
    f->setField("_hasAdler32", Dynamic(true));
    f->setContentAsString("");
    EXPECT_EQ(f->get_crc32(), 0u);
    EXPECT_FALSE(f->getField("_hasAdler32").toBool());
}

TEST(FZipFile, ContentStatesAndTextRecompress) {
    auto zip = make<FZip>();
    zip->addFile("s.txt", ByteArray::fromString("plain text").get(), false);
    zip->addFile("d.txt", ByteArray::fromString(sampleText(5000, 2)).get(), true);
    auto back = make<FZip>();
    ASSERT_TRUE(back->loadBytes(archiveOf(zip.get()).get()));
    auto s = back->getFileAt(0);
    EXPECT_FALSE(s->isCompressed);
    EXPECT_EQ(s->getContentAsString(), "plain text");
    // Reading as text changes the entry: it was stored, and is now held deflated. Passing false,
    // as further down, leaves it inflated.
    EXPECT_TRUE(s->isCompressed);  // recompressed by default: written as method 8 next time
    auto again = make<FZip>();
    ASSERT_TRUE(again->loadBytes(archiveOf(back.get()).get()));
    EXPECT_EQ(again->getFileAt(0)->getField("_compressionMethod").toInt(), 8);
    EXPECT_EQ(again->getFileAt(0)->getContentAsString(false), "plain text");
    EXPECT_FALSE(again->getFileAt(0)->isCompressed);

    auto d = back->getFileAt(1);
    EXPECT_TRUE(d->isCompressed);
    // The entry keeps the array alive after the temporary reference is gone, so first can be
    // compared with the next call's result.
    ByteArray* first = d->get_content().get();
    EXPECT_FALSE(d->isCompressed);
    EXPECT_EQ(d->get_content().get(), first);  // the content itself, inflated once
    EXPECT_EQ(first->toString(), sampleText(5000, 2));
}

TEST(FZipFile, TextFormAndHeaderFields) {
    auto zip = make<FZip>();
    auto f = zip->addFileFromString("t.txt", "hello");
    // Months count from 0, so 6 prints as 07. Zip times have two-second steps, and the even 58
    // survives the round trip.
    f->set_date(make<Date>(2019, 6, 4, 15, 29, 58));
    auto back = make<FZip>();
    ASSERT_TRUE(back->loadBytes(archiveOf(zip.get()).get()));
    auto r = back->getFileAt(0);
    EXPECT_EQ(r->toString(),
              "[FZipFile]\n  name:t.txt\n  date:2019-07-04 15:29:58\n  sizeCompressed:" +
                  std::to_string(r->get_sizeCompressed()) +
                  "\n  sizeUncompressed:5\n  versionHost:0\n  versionNumber:2.0\n  compressionMethod:8"
                  "\n  encrypted:false\n  hasDataDescriptor:false\n  hasCompressedPatchedData:false"
                  "\n  filenameEncoding:utf-8\n  crc32:3610a686\n  adler32:");
    EXPECT_EQ(r->getField("_deflateSpeedOption").toInt(), 0);
}

TEST(FZipFile, HeadStepWaitsForThirtyBytes) {
    auto zip = make<FZip>();
    zip->addFileFromString("w.txt", "x", "utf-8", false);
    auto bytes = archiveOf(zip.get());
    // Skips the 4 signature bytes, leaving 26 header bytes and "w.t" of the name. That makes 29,
    // one short of the 30 that parse waits for; it returns false and consumes nothing, so the same
    // bytes can be offered again.
    std::vector<uint8_t> head(bytes->bytes().begin() + 4, bytes->bytes().begin() + 30 + 3);  // 26 + 3 bytes
    ByteArray in(head);
    in.setLittleEndian(true);
    auto f = make<FZipFile>();
    EXPECT_FALSE(f->parse(&in));
    EXPECT_EQ(in.get_position(), 0u);
}

TEST(FZipFile, ZlibFormWhenNeitherSwitchIsSet) {
    // The destructor also runs when an ASSERT leaves the test early, so the switches cannot stay
    // off for later tests.
    struct Restore {
        ~Restore() { FZipFile::HAS_INFLATE = FZipFile::HAS_UNCOMPRESS = true; }
    } restore;
    std::string text = sampleText(3000, 4);
    auto zip = make<FZip>();
    zip->addFileFromString("z.txt", text);
    // Both archives are written while the switches are still on.
    auto withAdler = archiveOf(zip.get(), true);
    auto without = archiveOf(zip.get(), false);
    FZipFile::HAS_INFLATE = FZipFile::HAS_UNCOMPRESS = false;
    auto back = make<FZip>();
    ASSERT_TRUE(back->loadBytes(withAdler.get()));
    EXPECT_EQ(back->getFileAt(0)->getContentAsString(), text);  // and recompressed as zlib
    // Written again: the same raw deflate bytes as before, header and trailer dropped.
    EXPECT_EQ(archiveOf(back.get(), true)->bytes(), withAdler->bytes());
    auto noAdler = make<FZip>();
    // A zlib stream must end with an Adler-32, and a plain zip entry has none to supply.
    EXPECT_EQ(errorMessage([&] { noAdler->loadBytes(without.get()); }), "Adler32 checksum not found.");
}
