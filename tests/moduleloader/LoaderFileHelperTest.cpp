/*
 * Checks the loader's file helper by calling its statics by name against real files. Each test
 * that touches files holds a ScratchDir, so the relative paths resolve inside a temporary folder
 * that is removed at the end. Results come back as dynamic values and are compared with what is
 * then on disk. A fault hook on FileOperations records or refuses single operations, and it is
 * global, so each test that sets it clears it again.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "LoaderTestSupport.h"
#include "kit/utils/ByteArray.h"
#include "runtime/ClassInfo.h"
#include "runtime/Containers.h"
#include "runtime/FileOperations.h"

using namespace loadertest;
namespace fs = std::filesystem;

// The loader's file helper is reached only by its class path.
namespace {
// Arguments are passed on as given, so a shorter list also tests how the helper treats an argument
// that was left out.
Dynamic call(const char* name, const DynArgs& args) {
    return ClassRegistry::find("com.quenby.lumivo.moduleloader.FileHelper")->callStatic(name, args);
}
// A file that cannot be opened reads as an empty string, which lets the runExe test poll for a
// file that does not exist yet.
std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// next line uses it.
void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
}  // namespace

TEST(LoaderFileHelperTest, StaticsInDeclarationOrder) {
    std::vector<String> names;
    for (auto& s : ClassRegistry::find("com.quenby.lumivo.moduleloader.FileHelper")->statics()) names.push_back(s.name);
    EXPECT_EQ(names, (std::vector<String>{"SPLITE_PATH_STRING", "existsPath", "getFileSize", "createFile", "splitPath",
                                          "deleteFile", "renameFile", "createFold", "clearFold", "deleteFold",
                                          "renameFold", "runExe", "getAbsolutePath"}));
    EXPECT_EQ(ClassRegistry::find("com.quenby.lumivo.moduleloader.FileHelper")->getStatic("SPLITE_PATH_STRING"),
              Dynamic("/"));
}

TEST(LoaderFileHelperTest, RunExeOfAMissingFileIsTrueAndStartsNothing) {
    ScratchDir dir;
    Traces traces;
    // True does not mean that something ran: a missing file also gives true, while an existing
    // file that cannot start gives false.
    EXPECT_EQ(call("runExe", {Dynamic("missing.exe")}), Dynamic(true));
    EXPECT_TRUE(traces.lines().empty());
    // An existing file that this system cannot run: the start fails.
    write("client.exe", "MZ");
    EXPECT_EQ(call("runExe", {Dynamic("client.exe")}), Dynamic(false));
    // An executable starts detached.
    write("run.sh", "#!/bin/sh\necho started > started.txt\n");
    ::chmod("run.sh", 0755);
    EXPECT_EQ(call("runExe", {Dynamic("run.sh")}), Dynamic(true));
    // The script runs on its own, so the test polls up to 500 times with about 10 ms between, some
    // five seconds. It waits for the whole text because the file can exist before its content
    // does.
    for (int i = 0; i < 500 && contentOf("started.txt") != "started\n"; ++i) pumpFor(10);
    EXPECT_EQ(contentOf("started.txt"), "started\n");
}

TEST(LoaderFileHelperTest, FoldersAreMadeInOrderClearedAndDeleted) {
    ScratchDir dir;
    std::vector<String> made;
    // The hook gets the operation's name and path before it happens, and true lets it go ahead.
    // Only folder creation is recorded.
    FileOperations::setFaultHook([&](const String& op, const String& path) {
        if (op == "mkdir") made.push_back(path);
        return true;
    });
    EXPECT_EQ(call("createFold", {Dynamic("a/b/c")}), Dynamic(true));
    EXPECT_EQ(call("createFold", {Dynamic("./x/./y")}), Dynamic(true));
    // The hook holds a reference to the local list, so it must be gone before the test returns.
    FileOperations::setFaultHook(nullptr);
    // Parents come before children. In "./x/./y" the leading "./" stays in the paths, and the
    // middle "." gets no step of its own.
    EXPECT_EQ(made, (std::vector<String>{"a", "a/b", "a/b/c", "./x", "./x/./y"}));
    EXPECT_TRUE(fs::is_directory("a/b/c") && fs::is_directory("x/y"));
    // An absolute path stays absolute: nothing is made below the working directory.
    std::string absolute = dir.path() + "/abs/p/q";
    EXPECT_EQ(call("createFold", {Dynamic(absolute)}), Dynamic(true));
    EXPECT_TRUE(fs::is_directory(absolute));
    // Dropping the leading slash gives the relative path that would exist had the absolute one
    // been taken as relative.
    EXPECT_FALSE(fs::exists(dir.path().substr(1)));

    write("a/f.txt", "f");
    write("a/b/g.txt", "g");
    EXPECT_EQ(call("clearFold", {Dynamic("a"), Dynamic(true)}), Dynamic(true));  // a second argument changes nothing
    EXPECT_TRUE(fs::is_directory("a"));
    EXPECT_TRUE(fs::is_empty("a"));
    // Clearing a missing folder counts as success, but deleting one, as at the end of this test,
    // does not.
    EXPECT_EQ(call("clearFold", {Dynamic("missing")}), Dynamic(true));
    EXPECT_EQ(call("deleteFold", {Dynamic("a")}), Dynamic(true));
    EXPECT_FALSE(fs::exists("a"));
    EXPECT_EQ(call("deleteFold", {Dynamic("a")}), Dynamic(false));
}

TEST(LoaderFileHelperTest, FilesAreWrittenWithoutTracesAndReplacedWhole) {
    ScratchDir dir;
    Traces traces;
    // The folders d and e do not exist yet; createFile makes them on the way.
    EXPECT_EQ(call("createFile", {Dynamic("d/e/new.bin"), Dynamic(ByteArray::fromString("one"))}), Dynamic(true));
    EXPECT_EQ(call("createFile", {Dynamic("d/e/new.bin"), Dynamic(ByteArray::fromString("two")), Dynamic()}), Dynamic(true));
    EXPECT_EQ(contentOf("d/e/new.bin"), "two");
    EXPECT_EQ(call("createFile", {Dynamic("t.txt"), Dynamic("text é"), Dynamic(false)}), Dynamic(true));
    EXPECT_EQ(contentOf("t.txt"), "text é");
    // A path that ends in a slash names no file, so the call must fail and leave no folder behind.
    EXPECT_EQ(call("createFile", {Dynamic("newdir/"), Dynamic(ByteArray::fromString("x"))}), Dynamic(false));
    EXPECT_FALSE(fs::exists("newdir"));
    EXPECT_TRUE(traces.lines().empty());

    // A refused write leaves the old content whole.
    FileOperations::setFaultHook([](const String& op, const String&) { return op != "write"; });
    EXPECT_EQ(call("createFile", {Dynamic("d/e/new.bin"), Dynamic(ByteArray::fromString("three"))}), Dynamic(false));
    FileOperations::setFaultHook(nullptr);
    EXPECT_EQ(contentOf("d/e/new.bin"), "two");
    // The size is 3 because "two" is still there; "three" would give 5. A missing file counts as
    // 0.
    EXPECT_EQ(call("getFileSize", {Dynamic("d/e/new.bin")}), Dynamic(3));
    EXPECT_EQ(call("getFileSize", {Dynamic("none")}), Dynamic(0));
    EXPECT_EQ(call("existsPath", {Dynamic("d/e/")}), Dynamic(true));
}

TEST(LoaderFileHelperTest, RenamesSplitsAndAbsolutePaths) {
    ScratchDir dir;
    write("a.txt", "A");
    write("b.txt", "B");
    // A third argument of false forbids replacing an existing target; without it the target is
    // replaced.
    EXPECT_EQ(call("renameFile", {Dynamic("a.txt"), Dynamic("b.txt"), Dynamic(false)}), Dynamic(false));
    EXPECT_EQ(contentOf("b.txt"), "B");
    EXPECT_EQ(call("renameFile", {Dynamic("a.txt"), Dynamic("b.txt")}), Dynamic(true));
    EXPECT_EQ(contentOf("b.txt"), "A");
    EXPECT_FALSE(fs::exists("a.txt"));
    // The rename already moved a.txt away, so deleting a file that is not there reports success.
    EXPECT_EQ(call("deleteFile", {Dynamic("a.txt")}), Dynamic(true));

    fs::create_directories("f1/in");
    fs::create_directories("f2");
    // The target folder exists but is empty, and the rename still succeeds. Afterwards f1 is gone,
    // so the second rename fails.
    EXPECT_EQ(call("renameFold", {Dynamic("f1"), Dynamic("f2")}), Dynamic(true));
    EXPECT_TRUE(fs::is_directory("f2/in"));
    EXPECT_EQ(call("renameFold", {Dynamic("f1"), Dynamic("f3")}), Dynamic(false));

    struct Case {
        const char* path;
        Dynamic sep;
        const char* folder;
        const char* name;
    } cases[] = {
        {"a/b/c.txt", Dynamic(), "a/b", "c.txt"},
        {"c.txt", Dynamic(), "./", "c.txt"},
        {"f2", Dynamic(), "f2", ""},
        {"a.b.exe", Dynamic("."), "a.b", "exe"},
    };
    // A null separator splits at the last slash. With no slash, "c.txt" gets the folder "./",
    // while "f2", a directory made above, comes back whole with an empty name. With "." the split
    // of "a.b.exe" is at the last dot.
    for (auto& c : cases) {
        Ref<Array> parts = call("splitPath", {Dynamic(c.path), c.sep}).asRef<Array>();
        ASSERT_TRUE(parts);
        EXPECT_EQ(parts->get(0), Dynamic(c.folder)) << c.path;
        EXPECT_EQ(parts->get(1), Dynamic(c.name)) << c.path;
    }
    // The ".." is resolved although x does not exist, and the result is based on the scratch
    // directory.
    EXPECT_EQ(call("getAbsolutePath", {Dynamic("x/../y")}), Dynamic(dir.path() + "/y"));
}
