// Folders below the client folder resolved without leaving it through a link or "..":
// openat2 and the component walk that stands in for it where the kernel lacks it answer
// alike, and a folder made on the way is made inside.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "UpdaterTestSupport.h"
#include "src/ClientFolder.h"

namespace {

// The client folder with links of every kind, and a folder outside it.
void makeTree() {
    putFile("outside/victim.txt", "outside");
    putFile("Orvana/a/b/f.txt", "f");
    putFile("Orvana/file.txt", "x");
    std::filesystem::create_directories("Orvana/in/deep");
    ::symlink("../outside", "Orvana/up");                                                   // leads out
    ::symlink((std::filesystem::current_path() / "Orvana/in").c_str(), "Orvana/absolute");  // absolute
    ::symlink("in", "Orvana/inl");                                                          // stays inside
    ::symlink("in/../a", "Orvana/around");
    ::symlink("missing", "Orvana/dangling");
    ::symlink("../../outside", "Orvana/a/esc");
    ::symlink("../in/deep", "Orvana/a/sideways");
    ::symlink("loop2", "Orvana/loop1");
    ::symlink("loop1", "Orvana/loop2");
}

struct WalkOnly {
    explicit WalkOnly(bool on) { ClientFolder::setWalkOnly(on); }
    ~WalkOnly() { ClientFolder::setWalkOnly(false); }
};

// The folder's own identity, to compare where a lookup ended.
ino_t inodeOf(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? st.st_ino : 0;
}
ino_t inodeOf(const char* path) {
    struct stat st {};
    return ::stat(path, &st) == 0 ? st.st_ino : 0;
}

}  // namespace

TEST(ClientFolder, ResolvesBeneathAloneWithOrWithoutOpenat2) {
    struct Case {
        const char* relative;
        int error;           // 0: found
        const char* target;  // where it must have ended
    } cases[] = {
        {"", 0, "Orvana"},
        {"a/b", 0, "Orvana/a/b"},
        {"inl", 0, "Orvana/in"},
        {"inl/deep", 0, "Orvana/in/deep"},
        {"inl/..", 0, "Orvana"},
        {"around/b", 0, "Orvana/a/b"},
        {"a/sideways", 0, "Orvana/in/deep"},
        {"a/./b/..", 0, "Orvana/a"},
        {"up", EXDEV, nullptr},
        {"up/deeper", EXDEV, nullptr},
        {"absolute", EXDEV, nullptr},  // even though it names a folder inside
        {"a/esc", EXDEV, nullptr},
        {"..", EXDEV, nullptr},
        {"a/../..", EXDEV, nullptr},
        {"dangling", ENOENT, nullptr},
        {"missing/x", ENOENT, nullptr},
        {"file.txt", ENOTDIR, nullptr},
        {"loop1", ELOOP, nullptr},
    };
    for (bool walk : {false, true}) {
        WorkDir dir;
        makeTree();
        WalkOnly mode(walk);
        ClientFolder client;
        ASSERT_TRUE(client.isOpen());
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(walk ? "walk: " : "openat2: ") + c.relative);
            errno = 0;
            ClientFolder::Folder found = client.folder(c.relative);
            if (c.error == 0) {
                ASSERT_NE(found, nullptr) << std::strerror(errno);
                EXPECT_EQ(inodeOf(found->fd()), inodeOf(c.target));
            } else {
                EXPECT_EQ(found, nullptr);
                EXPECT_EQ(errno, c.error) << std::strerror(errno);
            }
        }
    }
}

TEST(ClientFolder, MakesMissingFoldersInsideOnly) {
    for (bool walk : {false, true}) {
        SCOPED_TRACE(walk ? "walk" : "openat2");
        WorkDir dir;
        makeTree();
        WalkOnly mode(walk);
        ClientFolder client;
        ASSERT_NE(client.folder("new/deeper", true), nullptr);
        EXPECT_TRUE(std::filesystem::is_directory("Orvana/new/deeper"));
        ASSERT_NE(client.folder("inl/made", true), nullptr);
        EXPECT_TRUE(std::filesystem::is_directory("Orvana/in/made"));
        EXPECT_EQ(client.folder("up/made", true), nullptr);
        EXPECT_EQ(errno, EXDEV);
        EXPECT_FALSE(std::filesystem::exists("outside/made"));
        EXPECT_EQ(client.folder("a/esc/made", true), nullptr);
        EXPECT_FALSE(std::filesystem::exists("made"));
    }
    // A missing client folder is made when asked for.
    WorkDir dir;
    EXPECT_FALSE(ClientFolder().isOpen());
    ClientFolder made(true);
    EXPECT_TRUE(made.isOpen());
    EXPECT_TRUE(std::filesystem::is_directory("Orvana"));
}

TEST(ClientFolder, ConfinesByWhatPathsResolveTo) {
    WorkDir dir;
    makeTree();
    struct Case {
        const char* path;
        bool confined;
    } cases[] = {
        {"Orvana/x.txt", true},           {"Orvana/a/b/f.txt", true},     {"Orvana/new/folder/x.txt", true},
        {"Orvana/inl/x.txt", true},       {"Orvana/dangling/x.txt", true},  // writing there fails, inside
        {"Orvana/up/victim.txt", false},  {"Orvana/up/new/x.txt", false}, {"Orvana/absolute/x.txt", false},
        {"Orvana/a/esc/x.txt", false},    {"Orvana/loop1/x.txt", false},  {"Orvana/up", true},  // the link itself
        {"elsewhere/x.txt", false},       {"Orvana/", false},
    };
    ClientFolder client;
    for (const Case& c : cases) EXPECT_EQ(client.confines(c.path), c.confined) << c.path;
    String folder, name;
    ASSERT_TRUE(ClientFolder::split("Orvana/a/./b//c.txt", folder, name));
    EXPECT_EQ(folder, "a/b");
    EXPECT_EQ(name, "c.txt");
    ASSERT_TRUE(ClientFolder::split("Orvana/top.txt", folder, name));
    EXPECT_EQ(folder, "");
    EXPECT_EQ(name, "top.txt");
}
