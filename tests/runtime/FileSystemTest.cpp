/*
 * Runs the file functions against the real file system, inside a temporary folder that is made for
 * each test and removed after it. Failures are expected as exceptions, which a helper turns into
 * text so that they can be compared. The path test at the end needs no folder, as it compares
 * strings with the current directory.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include "runtime/Exception.h"
#include "runtime/FileSystem.h"

namespace {
class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a string literal.
        char tmpl[] = "/tmp/fstestXXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
    String dir;
};

// An empty result means nothing was thrown, so comparing with "" for inequality checks that the
// call failed.
String errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const DynamicException& e) {
        return e.what();
    }
    return "";
}
}  // namespace

TEST_F(FileSystemTest, FoldersAndListing) {
    FileSystem::createDirectory(dir + "/a/b/c");
    FileSystem::createDirectory(dir + "/a/b/c");  // existing is fine
    EXPECT_TRUE(FileSystem::isDirectory(dir + "/a/b/c"));
    FileSystem::writeText(dir + "/a/z.txt", "z");
    FileSystem::writeText(dir + "/a/m.txt", "m");
    // Sorted by name, folders and files together, although z.txt was written before m.txt.
    EXPECT_EQ(FileSystem::readDirectory(dir + "/a"), (std::vector<String>{"b", "m.txt", "z.txt"}));
    EXPECT_FALSE(FileSystem::isDirectory(dir + "/a/m.txt"));
    EXPECT_TRUE(FileSystem::exists(dir + "/a/m.txt"));
    EXPECT_FALSE(FileSystem::exists(dir + "/a/none"));

    // A file in the way of a folder, a non-empty folder, a missing folder: errors naming the path.
    EXPECT_NE(errorOf([&] { FileSystem::createDirectory(dir + "/a/m.txt/x"); }).find("createDirectory failed: "), String::npos);
    EXPECT_NE(errorOf([&] { FileSystem::deleteDirectory(dir + "/a"); }).find(dir + "/a"), String::npos);
    EXPECT_NE(errorOf([&] { FileSystem::readDirectory(dir + "/none"); }), "");
    FileSystem::deleteDirectory(dir + "/a/b/c");
    EXPECT_FALSE(FileSystem::exists(dir + "/a/b/c"));
}

TEST_F(FileSystemTest, WholeFileReadWriteAndReplace) {
    String p = dir + "/f.bin";
    // A zero byte, 255 and both line-end bytes would reveal any handling as text or as a C string.
    std::vector<uint8_t> bytes{0, 1, 2, 255, 10, 13};
    FileSystem::writeBytes(p, bytes);
    EXPECT_EQ(FileSystem::readBytes(p), bytes);
    EXPECT_EQ(FileSystem::fileSize(p), 6);
    ::chmod(p.c_str(), 0750);
    // The mode was changed just above, so this write has to carry it over to the new content. The
    // \r\n must come back untranslated.
    FileSystem::writeText(p, "\xE4\xB8\xAD\r\n");
    EXPECT_EQ(FileSystem::readText(p), "\xE4\xB8\xAD\r\n");
    struct stat st;
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 07777, 0750u);  // a replaced file keeps its permission bits
    // No temporary sibling is left behind.
    EXPECT_EQ(FileSystem::readDirectory(dir), (std::vector<String>{"f.bin"}));
    // Writing into a missing folder fails and creates nothing.
    EXPECT_NE(errorOf([&] { FileSystem::writeText(dir + "/none/x", "x"); }), "");
    EXPECT_NE(errorOf([&] { FileSystem::readBytes(dir + "/none"); }), "");
    EXPECT_NE(errorOf([&] { FileSystem::writeText(dir, "x"); }), "");
}

TEST_F(FileSystemTest, RenameRefusesExistingTargetAndDeletes) {
    FileSystem::writeText(dir + "/a", "A");
    FileSystem::writeText(dir + "/b", "B");
    // POSIX rename replaces an existing file silently, so the refusal has to come from FileSystem;
    // the target's content is checked next.
    EXPECT_NE(errorOf([&] { FileSystem::rename(dir + "/a", dir + "/b"); }), "");
    EXPECT_EQ(FileSystem::readText(dir + "/b"), "B");
    FileSystem::rename(dir + "/a", dir + "/c");
    EXPECT_FALSE(FileSystem::exists(dir + "/a"));
    EXPECT_EQ(FileSystem::readText(dir + "/c"), "A");
    FileSystem::deleteFile(dir + "/c");
    EXPECT_FALSE(FileSystem::exists(dir + "/c"));
    EXPECT_NE(errorOf([&] { FileSystem::deleteFile(dir + "/c"); }), "");
    EXPECT_NE(errorOf([&] { FileSystem::fileSize(dir + "/c"); }), "");
}

TEST(FileSystemPaths, AbsolutePathIsNormalised) {
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    String here = cwd;
    struct Case { String in, out; };
    // In the first case "." vanishes, ".." cancels "b", and the closing slash goes. Relative and
    // empty paths start from the current directory. The test creates none of these paths.
    for (const Case& c : {Case{"/a/./b/../c/", "/a/c"}, Case{"/", "/"}, Case{"x/y/..", here + "/x"},
                          Case{".", here}, Case{"", here}, Case{"//a//b", "/a/b"}}) {
        EXPECT_EQ(FileSystem::absolutePath(c.in), c.out) << c.in;
    }
}
