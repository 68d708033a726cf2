/*
 * Checks how FZip reads archives that are whole, cut short, damaged or oddly built. Input comes
 * from two sources: writtenArchive serializes through FZip itself, and putLocal with putEnd lays
 * out records by hand where fields must disagree or take unusual values. The tests feed the bytes
 * through loadBytes, loadInput or repeated parse calls, then look at the return value or thrown
 * message, the events, and the entries listed. Size and CRC errors in an entry show up when its
 * content is asked for, so many tests load successfully first and expect the failure from
 * get_content.
 */
#include <gtest/gtest.h>

#include "ZipTestSupport.h"
#include "runtime/DynConv.h"
#include "kit/app/FileStream.h"
#include "runtime/Function.h"
#include "zip/ChecksumUtil.h"
#include "zip/FZip.h"
#include "zip/FZipErrorEvent.h"
#include "zip/FZipEvent.h"

using namespace ziptest;

namespace {

// Hand-made records, little-endian, for inputs our writer never produces.
struct Record {
    std::string name;
    // 0x0800 is flag bit 11, which marks the name as UTF-8.
    int flags = 0x0800;
    int method = 0;
    // These are independent of data, so a record can claim values its bytes do not match; stored()
    // fills them in truthfully.
    uint32_t crc = 0, csize = 0, usize = 0;
    std::string extra;
    std::string data;
};

// Writes one local file header of 30 fixed bytes, then name, extra field and data. The name and
// extra lengths come from the strings, so the outer layout holds together even when crc, csize,
// usize or the blocks inside extra do not.
void putLocal(ByteArray& out, const Record& r) {
    out.setLittleEndian(true);
    out.writeUnsignedInt(FZip::SIG_LOCAL_FILE_HEADER);
    out.writeShort(20);
    out.writeShort(r.flags);
    out.writeShort(r.method);
    // DOS time and date, time first: 0x7BBD is 15:29:58 and 0x4EE4 is 4 July 2019.
    out.writeShort(0x7BBD);
    out.writeShort(0x4EE4);
    out.writeUnsignedInt(r.crc);
    out.writeUnsignedInt(r.csize);
    out.writeUnsignedInt(r.usize);
    out.writeShort(int(r.name.size()));
    out.writeShort(int(r.extra.size()));
    out.writeUTFBytes(r.name);
    out.writeUTFBytes(r.extra);
    out.writeUTFBytes(r.data);
}

// Writes a 22-byte end record with zero counts and no central directory before it. That is enough
// for the reader, which finishes at the signature and takes its entries from the local records.
void putEnd(ByteArray& out) {
    out.setLittleEndian(true);
    out.writeUnsignedInt(FZip::SIG_END_OF_CENTRAL_DIRECTORY);
    for (int i = 0; i < 4; ++i) out.writeShort(0);
    out.writeUnsignedInt(0);
    out.writeUnsignedInt(0);
    out.writeShort(0);
}

uint32_t crcOf(const std::string& s) { return ChecksumUtil::crc32Of(reinterpret_cast<const uint8_t*>(s.data()), s.size()); }

Record stored(const std::string& name, const std::string& data) {
    Record r;
    r.name = name;
    r.crc = crcOf(data);
    r.csize = r.usize = uint32_t(data.size());
    r.data = data;
    return r;
}

// Little-endian byte strings for building extra fields and descriptors: le16s(0x1234) gives 34 12,
// and le32s puts the low half first.
std::string le16s(int v) { return std::string{char(v & 0xFF), char((v >> 8) & 0xFF)}; }
std::string le32s(uint32_t v) { return le16s(int(v & 0xFFFF)) + le16s(int(v >> 16)); }

// Counts the events of a load.
struct Recorder {
    int complete = 0;
    std::vector<std::string> errors;
    std::vector<std::string> files;
    // The closures point back at this Recorder, so it must outlive the load. Attach it before
    // loading, or events fired inside loadBytes are lost.
    void attach(FZip* zip) {
        zip->addEventListener("complete", closure([this](const DynArgs&) { ++complete; return Dynamic(); }));
        zip->addEventListener("parseError", closure([this](const DynArgs& a) {
            errors.push_back(a[0].as<FZipErrorEvent>()->text);
            return Dynamic();
        }));
        zip->addEventListener("fileLoaded", closure([this](const DynArgs& a) {
            files.push_back(a[0].as<FZipEvent>()->file->get_filename());
            return Dynamic();
        }));
    }
};

// Entries written this way carry no extra field or comment, so the tests can compute offsets from
// the fixed record sizes 30, 46 and 22 plus the name lengths.
Ref<ByteArray> writtenArchive(const std::vector<std::pair<std::string, std::string>>& files, bool compress = true) {
    auto zip = make<FZip>();
    for (auto& f : files) zip->addFile(f.first, ByteArray::fromString(f.second).get(), compress);
    auto out = make<ByteArray>();
    zip->serialize(out.get());
    return out;
}

}  // namespace

TEST(FZipRead, EndRecordOnlyCompletesWithoutEntries) {
    ByteArray in;
    putEnd(in);
    auto zip = make<FZip>();
    Recorder rec;
    rec.attach(zip.get());
    EXPECT_TRUE(zip->loadBytes(&in));
    EXPECT_EQ(rec.complete, 1);
    EXPECT_EQ(zip->getFileCount(), 0);
    EXPECT_FALSE(zip->get_active());
    EXPECT_EQ(in.get_endian(), "littleEndian");
    EXPECT_EQ(in.get_position(), 4u);  // stops after the signature
}

// A signature is four bytes read little-endian and printed in hex without leading zeros: 50 4B 03
// 05 becomes 0x5034b50. With no listener attached the error is thrown, and the archive stays
// active after it.
TEST(FZipRead, JunkThrowsTheUnknownSignature) {
    struct Case { std::string bytes; std::string message; };
    const Case cases[] = {
        {"GIF89a", "Unknown record signature: 0x38464947"},
        {std::string("\0\0\0\0", 4), "Unknown record signature: 0x"},  // radix text of 0 is empty
        {"PK\x03\x05", "Unknown record signature: 0x5034b50"},
    };
    for (const auto& c : cases) {
        auto zip = make<FZip>();
        auto in = ByteArray::fromString(c.bytes);
        EXPECT_EQ(errorMessage([&] { zip->loadBytes(in.get()); }), c.message);
        EXPECT_EQ(zip->get_lastError(), c.message);
        EXPECT_TRUE(zip->get_active());
    }
}

// Cuts a two-entry archive at chosen lengths and expects EOF as a false return, an event and
// lastError rather than an exception. An entry counts only once all its data has arrived.
TEST(FZipRead, ShortInputReportsEofAndIsCheckable) {
    auto whole = writtenArchive({{"one.txt", sampleText(3000, 1)}, {"two.txt", sampleText(3000, 2)}});
    // End of the first entry: 30 header bytes, 7 for the name, and the compressed size, which a
    // throwaway archive yields by adding the same content.
    auto firstEnd = 30 + 7 + make<FZip>()->addFile("one.txt", ByteArray::fromString(sampleText(3000, 1)).get())
                                 ->get_sizeCompressed();
    struct Case { size_t length; int entries; };
    // After the data come two central records of 46 + 7 bytes and the 22-byte end record.
    size_t centralStart = whole->size() - 22 - 2 * (46 + 7);
    // 29 is one byte short of a fixed header; firstEnd + 10 stops inside the second header;
    // centralStart - 1 lacks the last data byte of two.txt; centralStart + 3 has both entries but
    // only three bytes of the next signature.
    const Case cases[] = {{0, 0}, {3, 0}, {29, 0}, {firstEnd - 1, 0}, {firstEnd + 10, 1}, {centralStart - 1, 1},
                          {centralStart + 3, 2}};
    for (const auto& c : cases) {
        auto in = make<ByteArray>(std::vector<uint8_t>(whole->bytes().begin(), whole->bytes().begin() + long(c.length)));
        auto zip = make<FZip>();
        Recorder rec;
        rec.attach(zip.get());
        EXPECT_FALSE(zip->loadBytes(in.get())) << c.length;
        EXPECT_EQ(rec.errors, std::vector<std::string>{"EOF"}) << c.length;
        EXPECT_EQ(rec.complete, 0);
        EXPECT_EQ(zip->get_lastError(), "EOF");
        EXPECT_EQ(zip->getFileCount(), c.entries) << c.length;
        // Still active: a second load is ignored.
        EXPECT_FALSE(zip->loadBytes(whole.get()));
        EXPECT_EQ(zip->getFileCount(), c.entries);
        EXPECT_EQ(rec.complete, 0);
    }
}

// Flips one bit in every seventh byte of the compressed data. Loading still succeeds, because the
// content is checked when it is asked for; the damage may surface as an inflate, size or CRC
// error, and each message must name the file.
TEST(FZipRead, FlippedBytesNeverComeOutAsContent) {
    std::string text = sampleText(20000, 7);
    auto good = writtenArchive({{"data.txt", text}});
    // Only the deflated data is touched: 30 + 8 bytes of header and name lie before it, a central
    // record of 46 + 8 bytes and the 22-byte end record after it.
    size_t dataStart = 30 + 8, dataEnd = good->size() - 22 - (46 + 8);
    int crcErrors = 0;
    for (size_t at = dataStart; at < dataEnd; at += 7) {
        auto bytes = good->bytes();
        bytes[at] ^= 0x10;
        auto zip = make<FZip>();
        ASSERT_TRUE(zip->loadBytes(make<ByteArray>(bytes).get()));
        std::string msg = errorMessage([&] { zip->getFileAt(0)->get_content(); });
        EXPECT_NE(msg, "") << "flip at " << at << " went unnoticed";
        EXPECT_NE(msg.find("data.txt"), std::string::npos) << msg;
        if (msg == "CRC-32 mismatch in file data.txt.") ++crcErrors;
    }
    // At least one flip must get through inflation with the right length, or the CRC check would
    // go untested here.
    EXPECT_GT(crcErrors, 0);
    // Stored data: the CRC catches it, through getContentAsString as well.
    auto storedArchive = writtenArchive({{"s.bin", "stored bytes"}}, false);
    // Header 30, name 5, then the fourth data byte: the r of "stored" becomes s, so the length
    // still fits and just the CRC differs.
    storedArchive->bytes()[30 + 5 + 3] ^= 1;
    auto zip = make<FZip>();
    ASSERT_TRUE(zip->loadBytes(storedArchive.get()));
    EXPECT_EQ(errorMessage([&] { zip->getFileAt(0)->getContentAsString(); }), "CRC-32 mismatch in file s.bin.");
}

// Packs 1 MiB of zeros, then changes the recorded uncompressed size. Too small a size stops
// inflation at that limit, too large a size fails the comparison afterwards (1048576 against
// 1048581), and the true size reads without error.
TEST(FZipRead, DeclaredSizeBoundsInflation) {
    std::string zeros(1 << 20, '\0');
    struct Case { uint32_t declared; std::string expect; };
    const Case cases[] = {
        {1000, "Bad compressed data in file bomb.bin: Decompressed data exceeds the limit of 1000 bytes."},
        {(1u << 20) + 5, "Size mismatch in file bomb.bin: 1048576 bytes instead of 1048581."},
        {1u << 20, ""},
    };
    for (const auto& c : cases) {
        auto bytes = writtenArchive({{"bomb.bin", zeros}});
        auto& b = bytes->bytes();
        // Offset 22 of the local header holds the uncompressed size, low byte first. The central
        // record keeps the true size, so the results show that the local one counts.
        for (int i = 0; i < 4; ++i) b[22 + size_t(i)] = uint8_t(c.declared >> (8 * i));
        auto zip = make<FZip>();
        ASSERT_TRUE(zip->loadBytes(bytes.get()));
        EXPECT_EQ(errorMessage([&] { zip->getFileAt(0)->get_content(); }), c.expect);
    }
}

// A data descriptor is a signature, CRC, compressed size and uncompressed size, 16 bytes placed
// after the data. The false one claims CRC 1 and sizes 2 and 3, which do not match the 4 bytes
// before it, so the search must go on to the real one.
TEST(FZipRead, DataDescriptorSearchSurvivesAFalseMatch) {
    // Stored data that holds the descriptor signature followed by 12 unrelated bytes.
    std::string data = "head" + std::string("PK\x07\x08", 4) + le32s(1) + le32s(2) + le32s(3) + "tail";
    Record r;
    r.name = "dd.bin";
    // Bit 3 announces a descriptor and bit 11 a UTF-8 name; the CRC and sizes in the header stay
    // 0.
    r.flags = 0x0808;
    r.data = data;
    ByteArray in;
    putLocal(in, r);
    in.writeUTFBytes(std::string("PK\x07\x08", 4) + le32s(crcOf(data)) + le32s(uint32_t(data.size())) +
                     le32s(uint32_t(data.size())));
    putLocal(in, stored("next.txt", "after"));
    putEnd(in);
    auto zip = make<FZip>();
    ASSERT_TRUE(zip->loadBytes(&in));
    ASSERT_EQ(zip->getFileCount(), 2);
    EXPECT_TRUE(zip->getFileAt(0)->get_hasDataDescriptor());
    EXPECT_EQ(zip->getFileAt(0)->get_content()->toString(), data);
    EXPECT_EQ(zip->getFileAt(1)->getContentAsString(), "after");

    // Without its signature the descriptor is never found.
    ByteArray bare;
    // The false match is still inside the data and is rejected as before, so the search runs out
    // of input.
    putLocal(bare, r);
    bare.writeUTFBytes(le32s(crcOf(data)) + le32s(uint32_t(data.size())) + le32s(uint32_t(data.size())));
    putEnd(bare);
    auto zip2 = make<FZip>();
    EXPECT_FALSE(zip2->loadBytes(&bare));
    EXPECT_EQ(zip2->get_lastError(), "EOF");
}

// Stored data ending in the descriptor signature and 8 more bytes, as a streaming writer
// may produce: the false match swallows the first 4 bytes of the real descriptor.
TEST(FZipRead, DataDescriptorRightAfterAFalseMatchIsFound) {
    // The false signature has just 8 data bytes after it, so the last 4 of its 16 bytes are the
    // signature of the real descriptor. A search that resumed after all 16 would step over the
    // real one.
    std::string data = "body" + std::string("PK\x07\x08", 4) + "12345678";
    Record r;
    r.name = "pipe.bin";
    r.flags = 0x0808;
    r.data = data;
    ByteArray whole;
    putLocal(whole, r);
    whole.writeUTFBytes(std::string("PK\x07\x08", 4) + le32s(crcOf(data)) + le32s(uint32_t(data.size())) +
                        le32s(uint32_t(data.size())));
    putLocal(whole, stored("next.txt", "after"));
    putEnd(whole);
    // An ASSERT in this lambda leaves the lambda, not the test; how tells which way of feeding the
    // bytes failed.
    auto check = [&](FZip& zip, const char* how) {
        ASSERT_EQ(zip.getFileCount(), 2) << how;
        EXPECT_EQ(zip.getFileAt(0)->get_content()->toString(), data) << how;
        EXPECT_EQ(zip.getFileAt(1)->getContentAsString(), "after") << how;
    };
    {
        auto zip = make<FZip>();
        ASSERT_TRUE(zip->loadBytes(&whole)) << zip->get_lastError();
        check(*zip, "bytes");
    }
    {
        // A stream: bytes cannot be read twice, whatever the input.
        TempDir dir;
        writeFile(dir / "pipe.zip", whole.toString());
        auto in = make<FileStream>();
        in->open(dir / "pipe.zip", FileStream::READ);
        auto zip = make<FZip>();
        ASSERT_TRUE(zip->loadInput(in.get())) << zip->get_lastError();
        check(*zip, "stream");
    }
    {
        // The bytes arriving one at a time: every split point of the search and the check.
        auto drip = make<ByteArray>();
        size_t given = 0;
        // Appends the next byte at the end and puts the position back, since reading and writing
        // share one position.
        auto give = [&] {
            uint32_t at = drip->get_position();
            drip->set_position(drip->get_length());
            drip->writeByte(whole.bytes()[given++]);
            drip->set_position(at);
        };
        give();
        auto zip = make<FZip>();
        bool done = zip->loadBytes(drip.get());
        // A false return here means that more input is needed; parse carries on from where the
        // last call stopped, with its state kept in zip.
        while (!done && given < whole.size()) {
            give();
            done = zip->parse(drip.get());
        }
        ASSERT_TRUE(done);
        check(*zip, "drip");
    }
}

// An entry with no stored bytes is checked like any other: a claim of 5 bytes with the
// CRC-32 of "hello" is a damaged entry, not an empty file.
TEST(FZipRead, EmptyEntriesAreCheckedLikeAnyOther) {
    struct Case {
        const char* name;
        int method, flags;
        uint32_t crc, usize;
        std::string loadError, contentError;  // empty: no error
    };
    // The compressed size is 0 in every row. A wrong size is reported before a wrong CRC, an
    // unknown method fails at load, and encryption fails when the content is read. The really
    // empty rows pass with CRC 0, which is the CRC-32 of no bytes.
    const Case cases[] = {
        {"stored claims hello", 0, 0x0800, crcOf("hello"), 5, "", "Size mismatch in file e: 0 bytes instead of 5."},
        {"deflated claims hello", 8, 0x0800, crcOf("hello"), 5, "", "Size mismatch in file e: 0 bytes instead of 5."},
        {"stored wrong crc", 0, 0x0800, crcOf("hello"), 0, "", "CRC-32 mismatch in file e."},
        {"unknown method", 12, 0x0800, 0, 0, "Compression method 12 is not supported.", ""},
        {"encrypted", 0, 0x0801, 0, 0, "", "File e is encrypted; encrypted entries are not supported."},
        {"really empty", 0, 0x0800, 0, 0, "", ""},
        {"really empty, deflated", 8, 0x0800, 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        Record r;
        r.name = "e";
        r.method = c.method;
        r.flags = c.flags;
        r.crc = c.crc;
        r.usize = c.usize;
        ByteArray in;
        putLocal(in, r);
        putEnd(in);
        auto zip = make<FZip>();
        EXPECT_EQ(errorMessage([&] { zip->loadBytes(&in); }), c.loadError) << c.name;
        if (!c.loadError.empty()) continue;
        ASSERT_EQ(zip->getFileCount(), 1) << c.name;
        std::string content;
        EXPECT_EQ(errorMessage([&] { content = zip->getFileAt(0)->get_content()->toString(); }), c.contentError)
            << c.name;
        // Empty either way: a throw leaves content unassigned, and a success gives no bytes.
        EXPECT_EQ(content, "") << c.name;
    }
}

// Data above the limit is read past, not kept, also when it arrives a little at a time;
// the reader ends right after it, the next entry follows, and what cannot be handed out
// keeps its error.
TEST(FZipRead, DataOverTheLimitIsReadPastAndCannotBeAskedFor) {
    std::string big = sampleBinary(5000, 3), text = sampleText(4000, 4);
    // This entry is over the limit as well, yet its method must still be refused: skipping the
    // data does not excuse an unsupported method.
    Record odd = stored("odd.bin", big);
    odd.method = 12;
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;  // written by the archive writer
        bool compress;
        std::vector<Record> records;  // or hand-made
        std::string loadError;
    };
    const Case cases[] = {
        {"stored", {{"a", "small"}, {"big.bin", big}, {"c", "tail"}}, false, {}, ""},
        {"deflated", {{"a", "small"}, {"big.txt", text + text + text}, {"c", "tail"}}, true, {}, ""},
        {"unknown method", {}, false, {stored("a", "small"), odd}, "Compression method 12 is not supported."},
    };
    for (const Case& c : cases) {
        Ref<ByteArray> whole = c.records.empty() ? writtenArchive(c.files, c.compress) : make<ByteArray>();
        if (!c.records.empty()) {
            for (auto& r : c.records) putLocal(*whole, r);
            putEnd(*whole);
        }
        // Fed in pieces of 700 bytes, as a stream delivers them.
        auto in = make<ByteArray>();
        in->setLittleEndian(true);
        auto zip = make<FZip>();
        // With a limit of 200 bytes, entries a and c keep their data while the middle one does
        // not.
        zip->set_skipContentOver(200);
        std::vector<std::pair<std::string, uint32_t>> ends;  // name, position after its data
        zip->addEventListener("fileLoaded", closure([&](const DynArgs& a) {
            ends.push_back({a[0].as<FZipEvent>()->file->get_filename(), in->get_position()});
            return Dynamic();
        }));
        bool done = false;
        std::string error = errorMessage([&] {
            // The first piece starts the load and later ones go to parse. Each is added at the end
            // of in and the read position restored. Nothing is removed from in, so its positions
            // are also offsets into whole, which the check of the skipped data relies on.
            for (size_t at = 0; at < whole->size() && !done; at += 700) {
                uint32_t pos = in->get_position();
                in->set_position(in->get_length());
                in->writeRaw(whole->data() + at, std::min<size_t>(700, whole->size() - at));
                in->set_position(pos);
                done = at == 0 ? zip->loadInput(in.get()) : zip->parse(in.get());
            }
        });
        EXPECT_EQ(error, c.loadError) << c.name;
        if (!c.loadError.empty()) continue;
        EXPECT_TRUE(done) << c.name;
        ASSERT_EQ(zip->getFileCount(), 3) << c.name;
        EXPECT_EQ(zip->getFileAt(0)->get_content()->toString(), "small") << c.name;
        EXPECT_EQ(zip->getFileAt(2)->get_content()->toString(), "tail") << c.name;
        Ref<FZipFile> skipped = zip->getFileAt(1);
        EXPECT_TRUE(skipped->get_contentSkipped()) << c.name;
        EXPECT_FALSE(zip->getFileAt(0)->get_contentSkipped()) << c.name;
        EXPECT_EQ(errorMessage([&] { skipped->get_content(); }),
                  "The data of file " + skipped->get_filename() + " was not kept.")
            << c.name;
        // The data lies just before where the reader stood when the entry was handed out.
        ASSERT_EQ(ends.size(), 3u) << c.name;
        // ends[1] is the position just past the skipped data, so taking off the compressed size
        // gives its first byte in whole.
        uint32_t start = ends[1].second - skipped->get_sizeCompressed();
        std::string data(reinterpret_cast<const char*>(whole->data()) + start, skipped->get_sizeCompressed());
        std::string plain = c.compress ? text + text + text : big;
        if (c.compress) {
            // ZIP entries hold bare deflate data without a zlib header, hence inflate().
            auto raw = ByteArray::fromString(data);
            raw->inflate();
            EXPECT_TRUE(raw->toString() == plain) << c.name;
        } else {
            EXPECT_TRUE(data == plain) << c.name;
        }
        EXPECT_EQ(skipped->get_sizeUncompressed(), plain.size()) << c.name;
    }
}

// The recorded size bounds the inflated content but takes no room of its own: an entry of
// 256 KiB that claims almost 4 GiB fails its size check without having taken 270 MB.
TEST(FZipRead, RecordedSizeIsACeilingNotAnAllocation) {
    std::string noise = sampleBinary(256 << 10, 9);
    auto bytes = writtenArchive({{"claim.bin", noise}});
    auto& b = bytes->bytes();
    // Bytes 22 to 25 become F0 FF FF FF, a claimed size of 4294967280, while the data still
    // inflates to 262144 bytes.
    for (int i = 0; i < 4; ++i) b[22 + size_t(i)] = uint8_t(0xFFFFFFF0u >> (8 * i));
    auto zip = make<FZip>();
    ASSERT_TRUE(zip->loadBytes(bytes.get()));
    Ref<FZipFile> file = zip->getFileAt(0);
    EXPECT_EQ(errorMessage([&] { file->get_content(); }),
              "Size mismatch in file claim.bin: 262144 bytes instead of 4294967280.");
    // The buffer may grow to 4 MiB, 16 times the real content, but not toward the claimed size.
    EXPECT_LE(file->rawContent().bytes().capacity(), size_t(4) << 20);
}

TEST(FZipRead, HeaderErrorsCarryTheirTexts) {
    struct Case { Record record; std::string message; };
    Record bigExtra = stored("e.txt", "x");
    bigExtra.extra = le16s(0x1234) + le16s(3) + "ab";  // says 3 + 4 bytes, only 6 there
    Record method12 = stored("m.txt", "x");
    method12.method = 12;
    // Encryption on a deflated entry is refused at load, with a message that names the method,
    // whereas a stored one loads and fails when its content is read.
    Record encrypted = stored("p.txt", "x");
    encrypted.method = 8;
    encrypted.flags |= 1;
    const Case cases[] = {
        {bigExtra, "Parse error in file e.txt: Extra field data size too big."},
        {method12, "Compression method 12 is not supported."},
        {encrypted, "Compression method 8 is not supported."},
    };
    for (const auto& c : cases) {
        ByteArray in;
        putLocal(in, c.record);
        putEnd(in);
        auto zip = make<FZip>();
        EXPECT_EQ(errorMessage([&] { zip->loadBytes(&in); }), c.message);
    }
    // An encrypted stored entry is listed, but its bytes are not handed out.
    Record encStored = stored("s.txt", "secret");
    encStored.flags |= 1;
    ByteArray in;
    putLocal(in, encStored);
    putEnd(in);
    auto zip = make<FZip>();
    ASSERT_TRUE(zip->loadBytes(&in));
    EXPECT_NE(errorMessage([&] { zip->getFileAt(0)->get_content(); }).find("encrypted"), std::string::npos);
    EXPECT_NE(errorMessage([&] { zip->getFileAt(0)->getContentAsString(); }).find("encrypted"), std::string::npos);
}

TEST(FZipRead, ExtraFieldBlocksAndNames) {
    Record r = stored("x.txt", "x");
    // 0xDADA supplies the Adler-32 and 0x7777 is kept as an extra field, while the empty 0x9999
    // leaves no key. The final zz is too short for a 4-byte block header.
    r.extra = le16s(0xDADA) + le16s(4) + le32s(0x01020304) + le16s(0x7777) + le16s(2) + "hi" + le16s(0x9999) +
              le16s(0) + "zz";  // an empty block, then 2 bytes dropped
    Record sameName = stored("x.txt", "later");
    Record falseName = stored("false", "f");
    Record emptyName = stored("", "e");
    Record latin = stored("caf\xe9", "l");
    // Without flag bit 11 the archive's own encoding applies, so byte E9 is read as é.
    latin.flags = 0;
    ByteArray in;
    for (auto* rec : {&r, &sameName, &falseName, &emptyName, &latin}) putLocal(in, *rec);
    putEnd(in);
    auto zip = make<FZip>("iso-8859-1");
    ASSERT_TRUE(zip->loadBytes(&in));
    ASSERT_EQ(zip->getFileCount(), 5);
    auto f = zip->getFileAt(0);
    EXPECT_TRUE(f->getField("_hasAdler32").toBool());
    EXPECT_EQ(fromDynamic<uint32_t>(f->getField("_adler32")), 0x01020304u);
    EXPECT_EQ(f->getField("_extraFields").as<IntMap>()->map.keys(), std::vector<int>{0x7777});
    EXPECT_EQ(f->getField("_filenameEncoding").toString(), "utf-8");  // flag bit 11 wins over the archive's
    // Of two entries with the same name the lookup gives the later one; the first stays reachable
    // by index.
    EXPECT_EQ(zip->getFileByName("x.txt")->getContentAsString(), "later");
    // Entries named "false" or with an empty name are listed by index but cannot be looked up by
    // name.
    EXPECT_EQ(zip->getFileByName("false").get(), nullptr);
    EXPECT_EQ(zip->getFileByName("").get(), nullptr);
    EXPECT_EQ(zip->getFileAt(4)->get_filename(), "café");
    EXPECT_EQ(zip->getFileAt(4)->getField("_filenameEncoding").toString(), "iso-8859-1");
    // Indexes on either side of the valid range 0 to 4 give null.
    EXPECT_EQ(zip->getFileAt(-1).get(), nullptr);
    EXPECT_EQ(zip->getFileAt(5).get(), nullptr);
    EXPECT_EQ(make<FZip>()->getFileByName("x").get(), nullptr);
}

// A name marked UTF-8 that is not is kept byte for byte (a backup of files with such
// names must restore them under the same names), while the entry's text content reads
// well-formed.
TEST(FZipRead, NamesThatAreNotUtf8KeepTheirBytes) {
    // Two names differ in a single invalid byte, so replacing bad bytes would make them equal and
    // the lookup below ambiguous. ED A0 80 encodes a surrogate, which UTF-8 does not allow.
    auto bytes = writtenArchive({{"caf\xE9.txt", "a\xFF"}, {"caf\xE8.txt", "b"}, {"\xED\xA0\x80/x", "c"}});
    auto zip = make<FZip>();
    ASSERT_TRUE(zip->loadBytes(bytes.get()));
    ASSERT_EQ(zip->getFileCount(), 3);
    EXPECT_EQ(zip->getFileAt(0)->get_filename(), "caf\xE9.txt");
    EXPECT_EQ(zip->getFileAt(1)->get_filename(), "caf\xE8.txt");
    EXPECT_EQ(zip->getFileAt(2)->get_filename(), "\xED\xA0\x80/x");
    EXPECT_EQ(zip->getFileByName("caf\xE8.txt")->getContentAsString(), "b");
    // In content, unlike in names, the invalid FF is replaced by U+FFFD, the bytes EF BF BD.
    EXPECT_EQ(zip->getFileAt(0)->getContentAsString(), "a\xEF\xBF\xBD");
}
