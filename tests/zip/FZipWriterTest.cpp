/*
 * Checks the archive writer against the sequential serialize of FZip, the FZip reader and, where
 * it is installed, the unzip tool. The sample items come from fixed seeds, so a failing run can be
 * repeated exactly. Whole files go in through addFile; large ones go through beginEntry and then
 * addBlock until a block is marked as the last, which needs setPatch beforehand. finish has to
 * come before the output is compared or its stream closed. Limits and wrong orders of calls are
 * checked by the text of the error they raise.
 */
#include <gtest/gtest.h>

#include "ZipTestSupport.h"
#include "kit/app/FileStream.h"
#include "zip/FZip.h"
#include "zip/FZipWriter.h"

using namespace ziptest;

namespace {
struct Item {
    std::string name;
    std::string content;
    bool compress;
};

// Every third item is random bytes, the others are text, and one in five (i % 5 == 4) is added
// uncompressed. The moduli spread the sizes: item 0 is empty, item 1 has 331 bytes, and item 212
// wraps round to 172 because 212 * 331 = 70172.
std::vector<Item> manyItems(int n) {
    std::vector<Item> items;
    for (int i = 0; i < n; ++i) {
        std::string content = i % 3 == 0 ? sampleBinary(size_t(i * 97 % 20000), unsigned(i))
                                         : sampleText(size_t(i * 331 % 70000), unsigned(i));
        items.push_back({std::string("f/").append(std::to_string(i)).append(i % 3 ? ".txt" : ".bin"), content, i % 5 != 4});
    }
    return items;
}

// Days stop at 28 so that they exist in every month. Seconds are even, which ZIP's DOS time,
// counting in steps of two, can hold exactly. For i = 13 the result is month 1, day 14, 13:13:26.
Ref<Date> dateOf(int i) { return make<Date>(2020, i % 12, 1 + i % 28, i % 24, i % 60, (i * 2) % 60); }
}  // namespace

TEST(FZipWriter, ParallelBytesEqualTheSequentialWriter) {
    auto items = manyItems(300);
    auto zip = make<FZip>();
    for (size_t i = 0; i < items.size(); ++i) {
        auto f = zip->addFile(items[i].name, ByteArray::fromString(items[i].content).get(), items[i].compress);
        f->set_date(dateOf(int(i)));
    }
    auto sequential = make<ByteArray>();
    zip->serialize(sequential.get());

    struct Config { unsigned threads; size_t inFlight; size_t bytes; };
    // The output must not depend on these numbers. The first row has one thread and a byte limit
    // of 1, so items far above the limit still have to get through; the last row has room for all
    // items at once.
    const Config configs[] = {{1, 1, 1}, {4, 3, 100000}, {8, 0, size_t(256) << 20}};
    for (const auto& c : configs) {
        auto out = make<ByteArray>();
        // Set so that the check after finish can tell whether the writer gives the array back with
        // the byte order it found.
        out->set_endian("bigEndian");
        FZipWriter w(out.get(), c.threads, c.inFlight, c.bytes);
        for (size_t i = 0; i < items.size(); ++i)
            w.addFile(items[i].name, std::vector<uint8_t>(items[i].content.begin(), items[i].content.end()),
                      dateOf(int(i)), items[i].compress);
        w.finish();
        EXPECT_EQ(w.entriesWritten(), items.size());
        EXPECT_EQ(out->get_endian(), "bigEndian");
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing both archives in full.
        EXPECT_TRUE(out->bytes() == sequential->bytes()) << "threads " << c.threads;
    }
}

TEST(FZipWriter, StreamsToAFileThatToolsAndTheReaderAccept) {
    TempDir dir;
    auto items = manyItems(60);
    {
        FileStream out;
        out.open(dir / "big.zip", "write");
        FZipWriter w(&out);
        for (auto& it : items) w.addFile(it.name, std::vector<uint8_t>(it.content.begin(), it.content.end()));
        w.finish();
        out.close();
    }
    if (haveTool("unzip")) {
        RunResult t = run("unzip -t " + quote(dir / "big.zip"));
        EXPECT_EQ(t.status, 0) << t.output;
    }
    // Read back from the file stream without loading the whole archive.
    FileStream in;
    in.open(dir / "big.zip", "read");
    auto zip = make<FZip>();
    ASSERT_TRUE(zip->loadInput(&in));
    ASSERT_EQ(zip->getFileCount(), int(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(zip->getFileAt(int(i))->get_filename(), items[i].name);
        EXPECT_EQ(zip->getFileAt(int(i))->get_content()->toString(), items[i].content);
    }
}

TEST(FZipWriter, EmptyArchiveWritesNothingAndLimitsHold) {
    auto out = make<ByteArray>();
    {
        FZipWriter w(out.get(), 2);
        // With no entry added, finish writes no end record either: the length stays 0.
        w.finish();
    }
    EXPECT_EQ(out->get_length(), 0u);

    auto many = make<ByteArray>();
    FZipWriter w(many.get(), 2);
    std::string message = errorMessage([&] {
        // 65536 entries are one more than the 16-bit count in ZIP's end record can hold. finish is
        // inside the lambda too, so the error is caught whichever call raises it.
        for (int i = 0; i < 65536; ++i) w.addFile(std::to_string(i) + ".e", {}, make<Date>(2020, 0, 1));
        w.finish();
    });
    EXPECT_NE(message.find("Too many entries"), std::string::npos) << message;
}

// Large files go in blocks deflated apart and joined into one stream per entry: the
// archive reads back whole with the reader and with unzip, whatever the block sizes and
// the mix of text, random data (stored blocks) and small entries between them.
TEST(FZipWriter, BlockWiseEntriesJoinIntoOneStreamEach) {
    TempDir dir;
    std::string text = sampleText(3000000, 7), random = sampleBinary(1500000, 8);
    std::string mixed = text.substr(0, 400000) + random.substr(0, 300000) + text.substr(0, 500000);
    struct Entry { std::string name, content; size_t block; };  // block 0: added whole
    // The sizes cover different cuts: text.txt makes 3 blocks, mixed.bin exactly 12, and odd.txt
    // 11 full blocks plus a last one of 56881 bytes. one-block.txt fits into its first block.
    const std::vector<Entry> entries = {
        {"a/text.txt", text, 1 << 20},        {"small.txt", "between two large ones", 0},
        {"b/random.bin", random, 1 << 20},    {"c/mixed.bin", mixed, 100000},
        {"d/odd.txt", text.substr(0, 777777), 65536}, {"e/one-block.txt", text.substr(0, 5000), 1 << 20},
        {"f/empty.bin", "", 4096},
    };
    for (unsigned threads : {1u, 4u}) {
        std::string path = dir / ("blocks" + std::to_string(threads) + ".zip");
        {
            FileStream out;
            out.open(path, "write");
            FZipWriter w(&out, threads, 0, size_t(4) << 20);
            // Writes at an absolute offset of the stream instead of at its end. The lambda holds
            // out by reference, so the stream must stay open until finish has returned.
            w.setPatch([&](uint64_t at, const uint8_t* data, size_t n) { out.writeAt(at, data, n); });
            for (auto& e : entries) {
                if (e.block == 0) {
                    w.addFile(e.name, std::vector<uint8_t>(e.content.begin(), e.content.end()), dateOf(1));
                    continue;
                }
                w.beginEntry(e.name, dateOf(2));
                size_t at = 0;
                // A do-while, because the empty entry also needs one block: with size 0 it adds an
                // empty block already marked as the last, which closes the entry.
                do {
                    size_t n = std::min(e.block, e.content.size() - at);
                    w.addBlock(std::vector<uint8_t>(e.content.begin() + long(at), e.content.begin() + long(at + n)),
                               at + n == e.content.size());
                    at += n;
                } while (at < e.content.size());
            }
            w.finish();
            out.close();
        }
        if (haveTool("unzip")) {
            RunResult t = run("unzip -t " + quote(path));
            EXPECT_EQ(t.status, 0) << t.output;
        }
        FileStream in;
        in.open(path, "read");
        auto zip = make<FZip>();
        ASSERT_TRUE(zip->loadInput(&in));
        ASSERT_EQ(zip->getFileCount(), int(entries.size()));
        for (size_t i = 0; i < entries.size(); ++i) {
            Ref<FZipFile> f = zip->getFileAt(int(i));
            EXPECT_EQ(f->get_filename(), entries[i].name);
            EXPECT_TRUE(f->get_content()->toString() == entries[i].content) << entries[i].name;
        }
        // Text shrinks as deflate at this level makes it; random data is stored, not grown much.
        EXPECT_LT(zip->getFileAt(0)->get_sizeCompressed(), text.size() / 2);
        // One percent of growth is allowed: 1500000 random bytes may take up to just under
        // 1515000.
        EXPECT_LT(zip->getFileAt(2)->get_sizeCompressed(), random.size() + random.size() / 100);
    }
}

TEST(FZipWriter, BlockWiseEntryNeedsThePatchAndMustBeClosed) {
    auto out = make<ByteArray>();
    FZipWriter w(out.get(), 2);
    EXPECT_NE(errorMessage([&] { w.beginEntry("x"); }).find("patch"), std::string::npos);
    // A patch that does nothing is enough here, since only the order of calls is tested and the
    // archive is never read.
    w.setPatch([&](uint64_t, const uint8_t*, size_t) {});
    w.beginEntry("x");
    // Not marked as the last block, so the entry stays open and both calls below must refuse.
    w.addBlock({'a'}, false);
    EXPECT_NE(errorMessage([&] { w.addFile("y", {}); }).find("still open"), std::string::npos);
    EXPECT_NE(errorMessage([&] { w.finish(); }).find("still open"), std::string::npos);
}
