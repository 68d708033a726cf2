#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "UpdaterTestSupport.h"
#include "runtime/Exception.h"
#include "src/FileHelper.h"
#include "zip/FZip.h"

namespace {

std::vector<double> compressWithProgress(int files, bool& ok) {
    for (int i = 0; i < files; ++i) putFile("Orvana/f" + std::to_string(i) + ".txt", pattern(100 + i, i));
    std::filesystem::create_directories("Orvana");
    std::vector<double> seen;
    ok = FileHelper::foldCompress("Orvana", "out.zip", [&](double v) { seen.push_back(v); });
    return seen;
}

TEST(FoldCompress, ProgressSequences) {
    struct Case { int files; std::vector<double> progress; };
    const Case cases[] = {
        {3, {16, 32, 48, 49, 50}},
        {7, {6, 13, 20, 27, 34, 41, 48, 49, 50}},
        {1, {48, 49, 50}},
        {0, {49, 50}},
    };
    for (const auto& c : cases) {
        WorkDir dir;
        bool ok = false;
        EXPECT_EQ(compressWithProgress(c.files, ok), c.progress) << c.files << " files";
        EXPECT_TRUE(ok);
        if (c.files == 0) EXPECT_EQ(getFile("out.zip").size(), 0u);
    }
}

TEST(FoldCompress, RoundTripThroughFoldDecodeAndUnzip) {
    WorkDir dir;
    putFile("Orvana/Orvana.exe", pattern(5000, 1));
    putFile("Orvana/assets/ver.zpk", "<v ver=\"1\"/>");
    putFile("Orvana/assets/deep/a.bin", std::string("\0\x50\x78", 3));
    std::filesystem::create_directories("Orvana/emptydir");
    auto before = snapshot("Orvana");
    ASSERT_TRUE(FileHelper::foldCompress("Orvana", "./Orvana1.zip", [](double) {}));

    // Entries are the paths as listed, deflated, with no folder entries.
    Ref<FZip> zip = make<FZip>();
    Ref<ByteArray> bytes = FileHelper::getBytes("Orvana1.zip");
    ASSERT_TRUE(zip->loadBytes(bytes.get()));
    ASSERT_EQ(zip->getFileCount(), 3);
    EXPECT_EQ(zip->getFileAt(0)->get_filename(), "Orvana/Orvana.exe");
    EXPECT_EQ(zip->getFileAt(1)->get_filename(), "Orvana/assets/deep/a.bin");
    EXPECT_EQ(zip->getFileAt(2)->get_filename(), "Orvana/assets/ver.zpk");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(zip->getFileAt(i)->_compressionMethod, FZipFile::COMPRESSION_DEFLATED);
    EXPECT_EQ(std::system("unzip -tq Orvana1.zip > /dev/null"), 0);

    std::filesystem::remove_all("Orvana");
    std::vector<double> seen;
    EXPECT_TRUE(FileHelper::foldDecode("Orvana1.zip", [&](double v) { seen.push_back(v); }));
    EXPECT_EQ(snapshot("Orvana"), before);
    EXPECT_FALSE(fileExists("Orvana/emptydir"));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_DOUBLE_EQ(seen[2], 100.0);
}

TEST(FoldCompress, UnreadableFileFailsAndLeavesNoArchive) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    WorkDir dir;
    putFile("Orvana/a.txt", "a");
    putFile("Orvana/locked.txt", "secret");
    ::chmod("Orvana/locked.txt", 0);
    EXPECT_FALSE(FileHelper::foldCompress("Orvana", "b.zip", [](double) {}));
    EXPECT_FALSE(fileExists("b.zip"));
    EXPECT_EQ(snapshot(".").count("b.zip"), 0u);
}

TEST(FoldCompress, FailedSaveKeepsTheExistingArchiveAndLeavesNoTemporary) {
    WorkDir dir;
    putFile("Orvana/a.txt", "a");
    putFile("keep.zip", "previous");
    FileHelper::setFaultHook([](const String& op, const String& path) { return !(op == "write" && path == "keep.zip"); });
    EXPECT_FALSE(FileHelper::foldCompress("Orvana", "keep.zip", [](double) {}));
    FileHelper::setFaultHook(nullptr);
    EXPECT_EQ(getFile("keep.zip"), "previous");
    EXPECT_FALSE(FileHelper::foldCompress("Orvana/a.txt", "x.zip", [](double) {}));  // a file, not a folder
    EXPECT_FALSE(FileHelper::foldCompress("missing", "x.zip", [](double) {}));
    EXPECT_EQ(snapshot(".").size(), 2u);
}

TEST(FoldDecode, RefusesWhatIsNotAWholeArchive) {
    WorkDir dir;
    Bytes archive = zipOf({{"out/a.txt", "AAAA"}, {"out/b.txt", pattern(4000, 3)}});
    struct Case { const char* name; Bytes data; };
    const Case cases[] = {
        {"plain", "just some text"},
        {"zlib", zlibOf("compressed")},
        {"truncated", archive.substr(0, archive.size() / 2)},
    };
    for (const auto& c : cases) {
        putFile("in.zip", c.data);
        EXPECT_FALSE(FileHelper::foldDecode("in.zip", nullptr)) << c.name;
        EXPECT_FALSE(fileExists("out")) << c.name;
    }
    putFile("empty.zip", "");
    EXPECT_THROW(FileHelper::foldDecode("empty.zip", nullptr), std::exception);
    EXPECT_THROW(FileHelper::foldDecode("missing.zip", nullptr), std::exception);
}

TEST(FoldDecode, EntryLeavingTheFolderIsRefusedOthersWritten) {
    WorkDir dir;
    std::filesystem::create_directories("inner");
    putFile("inner/in.zip", zipOf({{"ok/a.txt", "A"}, {"../x.txt", "evil"}, {"ok/dir/", ""}, {"ok/b.txt", "B"}}));
    ASSERT_EQ(::chdir("inner"), 0);
    std::vector<double> seen;
    bool result = FileHelper::foldDecode("in.zip", [&](double v) { seen.push_back(v); });
    ASSERT_EQ(::chdir(".."), 0);
    EXPECT_FALSE(result);
    EXPECT_EQ(getFile("inner/ok/a.txt"), "A");
    EXPECT_EQ(getFile("inner/ok/b.txt"), "B");
    EXPECT_FALSE(fileExists("x.txt"));
    EXPECT_EQ(seen, (std::vector<double>{25, 50, 75, 100}));
}

TEST(DecodeFile, ByFirstByte) {
    WorkDir dir;
    putFile("two.zip", zipOf({{"first", "one"}, {"second", "two"}}));
    putFile("z.bin", zlibOf("inflated"));
    putFile("p.txt", "plain");
    putFile("empty", "");
    putFile("badz", "x\x01garbage");
    EXPECT_TRUE(FileHelper::decodeFile("two.zip", "o/1"));
    EXPECT_TRUE(FileHelper::decodeFile("z.bin", "o/2"));
    EXPECT_TRUE(FileHelper::decodeFile("p.txt", "o/3"));
    EXPECT_EQ(getFile("o/1"), "one");
    EXPECT_EQ(getFile("o/2"), "inflated");
    EXPECT_EQ(getFile("o/3"), "plain");
    EXPECT_FALSE(FileHelper::decodeFile("empty", "o/4"));
    EXPECT_FALSE(FileHelper::decodeFile("badz", "o/5"));
    EXPECT_FALSE(FileHelper::decodeFile("missing", "o/6"));
    EXPECT_FALSE(fileExists("o/4") || fileExists("o/5") || fileExists("o/6"));
}

TEST(CopyFiles, CompressesIntoPairedSuffixAndDecodesBack) {
    WorkDir dir;
    putFile("src/config.json", "{\"a\":1}");
    putFile("src/sub/ui.xml", "<ui/>");
    EXPECT_TRUE(FileHelper::CopyFiles("src", "dst", true, false));
    EXPECT_TRUE(fileExists("dst/config.zpkj"));
    EXPECT_FALSE(fileExists("dst/config.json"));
    EXPECT_TRUE(fileExists("dst/sub/ui.zpkx"));
    EXPECT_TRUE(FileHelper::decodeFileByFoldPath("dst", "back", false));
    EXPECT_EQ(getFile("back/config.json"), "{\"a\":1}");
    EXPECT_EQ(getFile("back/ui.xml"), "<ui/>");  // subfolder files land beside the others
    EXPECT_TRUE(FileHelper::compressFile("src/config.json", "one.zip"));
    EXPECT_EQ(std::system("unzip -tq one.zip > /dev/null"), 0);
}

}  // namespace
