/*
 * Pins down how FileHelper compares versions, reads integers, checks and splits paths, handles
 * files and folders, and starts programs. Pure functions are checked through tables of inputs and
 * results, the rest by acting on real files and reading them back. Tests that touch the disk first
 * create a WorkDir and then use relative paths, so it must stay alive for the whole test. The
 * expected values include the odd cases, such as a missing file that counts as deleted, because
 * callers can depend on them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>

#include "UpdaterTestSupport.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "src/FileHelper.h"

namespace {

// Parts are compared as numbers, so 1.10 is above 1.9. Missing parts and parts without digits
// count as 0, which makes 1.2 equal 1.2.0 and 1.a equal 1.0. In the last row 2147483648 saturates
// to 2147483647 and is still greater than 2147483646; wrapping to a negative would turn the result
// round.
TEST(FileHelperCompareVer, Table) {
    struct Case { const char* a; const char* b; int expected; };
    const Case cases[] = {
        {"1.2", "1.2.0", 0},      {"2", "10", -1},          {"1.10", "1.9", 1},
        {"1.a", "1.0", 0},        {"", "0", 0},             {"3.0.1b", "3.0.1", 0},
        {"0x10", "16", 0},        {"1.0.1", "1.0", 1},      {" 7", "7", 0},
        {"-1", "0", -1},          {"99999999999", "2147483647", 0},   // saturates at the top
        {"-99999999999", "-2147483648", 0},                           // and at the bottom
        {"2147483648", "2147483646", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileHelper::compareVer(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        // Each pair is also compared the other way round, so the sign must flip and equality must
        // hold in both directions.
        EXPECT_EQ(FileHelper::compareVer(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
    }
}

TEST(FileHelperCompareVer, NullArgumentFaultsThroughReflection) {
    ClassInfo* c = ClassRegistry::find("FileHelper");
    ASSERT_NE(c, nullptr);
    // The ordinary call comes first and shows that the method is found and works by name, so the
    // throw below is due to the null argument.
    EXPECT_EQ(c->callStatic("compareVer", {Dynamic("1.10"), Dynamic("1.9")}).toInt(), 1);
    EXPECT_THROW(c->callStatic("compareVer", {Dynamic(), Dynamic("1")}), DynamicException);
}

// Reading stops at the first character that does not fit: 12kb gives 12 and -1.5 gives -1. It
// fails only when no number can start, as in abc, the empty text, or a sign followed by a space.
TEST(FileHelperReadInt, RuntimeIntegerReading) {
    struct Case { const char* text; bool ok; int value; };
    const Case cases[] = {
        {"0x10", true, 16}, {"0X1f", true, 31}, {"12kb", true, 12}, {"abc", false, 0}, {"", false, 0},
        {"-1", true, -1},   {" -1", true, -1},  {"-1.5", true, -1}, {"+5", true, 5},   {"- 1", false, 0},
    };
    for (const auto& c : cases) {
        int32_t v = 12345;
        EXPECT_EQ(FileHelper::readInt(c.text, v), c.ok) << c.text;
        // The value is compared only on success; on failure the test makes no demand on what v
        // holds.
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

// The split is at the last separator, which appears in neither part. Without a separator, c.txt,
// which is not on disk, is returned with "./" as its folder, while assets, created as a folder
// above, is returned whole with an empty second part.
TEST(FileHelperPaths, SplitPath) {
    WorkDir dir;
    putFile("assets/x", "1");
    struct Case { const char* path; const char* sep; const char* first; const char* second; };
    const Case cases[] = {
        {"a/b/c.txt", "/", "a/b", "c.txt"},
        {"c.txt", "/", "./", "c.txt"},
        {"assets", "/", "assets", ""},
        {"a.b.exe", ".", "a.b", "exe"},
    };
    for (const auto& c : cases) {
        Ref<Array> r = FileHelper::splitPath(c.path, c.sep);
        ASSERT_EQ(r->length(), 2);
        EXPECT_EQ(r->get(0).toString(), c.first) << c.path;
        EXPECT_EQ(r->get(1).toString(), c.second) << c.path;
    }
}

TEST(FileHelperPaths, SafeRelativePathRule) {
    // path is a std::string because one case holds a NUL byte in the middle, which a C string
    // would cut short to "a".
    struct Case { std::string path; bool safe; };
    const Case cases[] = {
        {"a/b.txt", true},  {"./a", true},        {"a..b/c", true},      {"..a", true},
        {"../x", false},    {"/abs", false},      {"C:\\x", false},      {"c:x", false},
        {"a/../../x", false}, {"", false},        {std::string("a\0b", 3), false},
        {"\\x", false},     {"a\\..\\x", false},  {"..", false},         {"a/..", false},
    };
    // Only a whole ".." component is refused, so a..b/c and ..a pass while a/.. does not, even
    // though it would not leave the starting folder. A backslash counts as a separator too, and a
    // drive prefix is refused even without one, as in c:x.
    for (const auto& c : cases) EXPECT_EQ(FileHelper::isSafeRelativePath(c.path), c.safe) << c.path;
    EXPECT_EQ(FileHelper::normalizeRelative("./assets//ver.zpk"), "assets/ver.zpk");
}

TEST(FileHelperFiles, CreateFileCasesAndTexts) {
    WorkDir dir;
    // A path ending in "/" names no file.
    EXPECT_FALSE(FileHelper::createFile("newdir/", Dynamic(ByteArray::fromString("x"))));
    // The refusal comes before any folder is made, so the failed call leaves no trace.
    EXPECT_FALSE(fileExists("newdir"));
    // Missing folders are made; bytes unchanged.
    EXPECT_TRUE(FileHelper::createFile("a/b/c.bin", Dynamic(ByteArray::fromString(std::string("\0\1\2", 3)))));
    // The explicit length matters: the first byte is NUL, so a plain C string would compare as
    // empty.
    EXPECT_EQ(getFile("a/b/c.bin"), std::string("\0\1\2", 3));
    // Text mode writes the UTF-8 bytes, replacing the file; a bare name lands here.
    EXPECT_TRUE(FileHelper::createFile("plain.txt", Dynamic("héllo\r\n"), false));
    EXPECT_TRUE(FileHelper::createFile("plain.txt", Dynamic("二"), false));
    // The first text took 8 bytes and this one takes 3; an exact match shows that no tail of the
    // longer text remains.
    EXPECT_EQ(getFile("plain.txt"), "二");
    // Bytes mode with something that is not a byte array writes nothing.
    EXPECT_FALSE(FileHelper::createFile("nobytes.bin", Dynamic("text"), true));
    EXPECT_FALSE(fileExists("nobytes.bin"));
}

TEST(FileHelperFiles, ReplacingWriteKeepsOldFileWhenTheWriteFails) {
    WorkDir dir;
    putFile("keep.txt", "old");
    // The hook answers false for the "write" step alone, which makes that step fail while any
    // others proceed.
    FileHelper::setFaultHook([](const String& op, const String&) { return op != "write"; });
    EXPECT_FALSE(FileHelper::createFile("keep.txt", Dynamic(ByteArray::fromString("new"))));
    // The hook is static and outlasts this test, so it is removed at once to keep later writes
    // from failing.
    FileHelper::setFaultHook(nullptr);
    EXPECT_EQ(getFile("keep.txt"), "old");
    // No temporary sibling is left behind either.
    EXPECT_EQ(snapshot(".").size(), 1u);
}

TEST(FileHelperFiles, RenameDeleteAndFolders) {
    WorkDir dir;
    putFile("from.txt", "A");
    putFile("to.txt", "B");
    // With false as the third argument an existing target is refused and both files stay as they
    // were; by default the target is replaced.
    EXPECT_FALSE(FileHelper::renameFile("from.txt", "to.txt", false));
    EXPECT_EQ(getFile("from.txt"), "A");
    EXPECT_EQ(getFile("to.txt"), "B");
    EXPECT_TRUE(FileHelper::renameFile("from.txt", "to.txt"));
    EXPECT_FALSE(fileExists("from.txt"));
    EXPECT_EQ(getFile("to.txt"), "A");
    EXPECT_FALSE(FileHelper::renameFile("missing", "x"));

    // Deleting a missing file or clearing a missing folder counts as success, since the wanted
    // state already holds, but deleteFold reports false for a missing folder.
    EXPECT_TRUE(FileHelper::deleteFile("missing"));
    EXPECT_TRUE(FileHelper::clearFold("missingdir"));
    EXPECT_FALSE(FileHelper::deleteFold("missingdir"));
    putFile("d/e/f.txt", "x");
    putFile("d/g.txt", "y");
    // clearFold removes nested folders and files but keeps the folder itself; deleteFold then
    // removes that too.
    EXPECT_TRUE(FileHelper::clearFold("d"));
    EXPECT_TRUE(fileExists("d"));
    EXPECT_TRUE(snapshot("d").empty());
    EXPECT_TRUE(FileHelper::deleteFold("d"));
    EXPECT_FALSE(fileExists("d"));
    // A missing file reports 0, the same as an empty one, so the size alone cannot show that a
    // file exists.
    EXPECT_EQ(FileHelper::getFileSize("missing"), 0);
    EXPECT_EQ(FileHelper::getFileSize("to.txt"), 1);
}

// Files are created out of order so that the expected order cannot come from creation time. Empty
// folders add nothing to the list.
TEST(FileHelperFiles, ListingIsDepthFirstFilesOnly) {
    WorkDir dir;
    putFile("Orvana/b.txt", "1");
    putFile("Orvana/a/z.txt", "2");
    putFile("Orvana/a/y/x.txt", "3");
    putFile("Orvana/c.txt", "4");
    std::filesystem::create_directories("Orvana/empty/deeper");
    Ref<Array> all = FileHelper::getFoldAllFilesPath("Orvana");
    ASSERT_TRUE(all);
    EXPECT_EQ(all->join("|"), "Orvana/a/y/x.txt|Orvana/a/z.txt|Orvana/b.txt|Orvana/c.txt");
    std::filesystem::create_directories("onlyempty/sub");
    Ref<Array> none = FileHelper::getFoldAllFilesPath("onlyempty");
    ASSERT_TRUE(none);
    // A folder without files gives an empty array, while a missing folder gives null, so callers
    // can tell them apart.
    EXPECT_EQ(none->length(), 0);
    EXPECT_FALSE(FileHelper::getFoldAllFilesPath("missing"));
}

TEST(FileHelperText, HexDecodeAndSuffixMaps) {
    EXPECT_EQ(FileHelper::decode(Dynamic("4A4b"))->bytes(), (std::vector<uint8_t>{0x4A, 0x4B}));
    // A last digit without a partner is dropped: abc gives the single byte 0xAB. Characters that
    // are not hex digits throw, and so does null.
    EXPECT_EQ(FileHelper::decode(Dynamic("abc"))->bytes(), (std::vector<uint8_t>{0xAB}));
    EXPECT_THROW(FileHelper::decode(Dynamic("zz")), DynamicException);
    EXPECT_THROW(FileHelper::decode(Dynamic()), DynamicException);

    const char* pairs[][2] = {{"exe", "zpke"}, {"ico", "zpki"}, {"json", "zpkj"}, {"ndll", "zpkn"}, {"xml", "zpkx"}};
    // Each pair is looked up in both directions, so the two maps must stay inverses of each other.
    for (auto& p : pairs) {
        EXPECT_EQ(FileHelper::getZpkSufbyRealSuf(Dynamic(p[0])), p[1]);
        EXPECT_EQ(FileHelper::getRealSufbyZpkSuf(Dynamic(p[1])), p[0]);
    }
    // Unknown suffixes differ by direction: packing gives the text defaultSufZpk, unpacking gives
    // an empty one. The lookup is case sensitive, so ZPKX is unknown.
    EXPECT_EQ(FileHelper::getZpkSufbyRealSuf(Dynamic("txt")), "defaultSufZpk");
    EXPECT_EQ(FileHelper::getZpkSufbyRealSuf(Dynamic()), "defaultSufZpk");
    EXPECT_EQ(FileHelper::getRealSufbyZpkSuf(Dynamic("txt")), "");
    EXPECT_EQ(FileHelper::getRealSufbyZpkSuf(Dynamic("ZPKX")), "");
}

TEST(FileHelperRun, RunExeStartsOnlyExecutables) {
    WorkDir dir;
    EXPECT_FALSE(FileHelper::runExe("missing.exe"));
    putFile("data.exe", "MZ not for this system");
    // The file exists but cannot be executed, so this covers a different refusal from the missing
    // file above.
    EXPECT_FALSE(FileHelper::runExe("data.exe"));
    putFile("ok.sh", "#!/bin/sh\necho started > started.txt\n");
    ::chmod("ok.sh", 0755);
    EXPECT_TRUE(FileHelper::runExe("ok.sh"));
    // The script runs as a separate process and may still be working when runExe returns, so its
    // output is waited for instead of being checked once.
    EXPECT_TRUE(pumpUntil([] { return getFile("started.txt") == "started\n"; }, 5000));
}

}  // namespace
