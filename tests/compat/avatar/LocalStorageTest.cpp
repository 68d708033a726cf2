#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "runtime/ClassInfo.h"
#include "runtime/Containers.h"
#include "compat/avatar/BrowserTestUtil.h"
#include "compat/avatar/LocalStorage.h"
#include "compat/avatar/SupportTestUtil.h"

using browsertest::readFile;
using browsertest::writeFile;
using supporttest::TraceCapture;

namespace {
class LocalStorageTest : public ::testing::Test {
protected:
    void SetUp() override { LocalStorage::loadLocalStorage(); }
    browsertest::TempWorkingDir dir;
};

unsigned fileMode(const char* path) {
    struct stat st{};
    return ::stat(path, &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
}

bool anyLineContains(const std::string& what) {
    for (auto& l : TraceCapture::lines())
        if (l.find(what) != std::string::npos) return true;
    return false;
}
}  // namespace

TEST_F(LocalStorageTest, EntriesAndCookiesRoundTripThroughCompactOwnerOnlyFile) {
    LocalStorage::setLocalStorage("lastTab", Dynamic(2));
    EXPECT_TRUE(LocalStorage::setCookie("sid", Dynamic("abc")));

    EXPECT_EQ(readFile("localStorage.zpk"), R"({"lastTab":"2","VelnCookingsid":"abc"})");
    EXPECT_EQ(fileMode("localStorage.zpk"), 0600u);
    EXPECT_EQ(supporttest::text(LocalStorage::getLocalStorage("VelnCookingsid")), "abc");

    // A new run: memory starts empty and the file brings both back.
    LocalStorage::localStorageInfo = Dynamic(make<DynamicObject>());
    EXPECT_FALSE(LocalStorage::isInLocalStorage("lastTab"));
    LocalStorage::loadLocalStorage();
    EXPECT_EQ(supporttest::text(LocalStorage::getLocalStorage("lastTab")), "2");
    EXPECT_EQ(supporttest::text(LocalStorage::getCookie("sid")), "abc");
    EXPECT_TRUE(LocalStorage::getCookie("never").isNull());
    EXPECT_TRUE(LocalStorage::getLocalStorage("never").isNull());
}

TEST_F(LocalStorageTest, SaveFlagAndRemoval) {
    LocalStorage::setLocalStorage("a", Dynamic("1"));
    LocalStorage::setLocalStorage("b", Dynamic("2"), false);
    EXPECT_EQ(supporttest::text(LocalStorage::getLocalStorage("b")), "2");
    EXPECT_EQ(readFile("localStorage.zpk"), R"({"a":"1"})");

    LocalStorage::removeLocalStorage("a", false);
    EXPECT_FALSE(LocalStorage::isInLocalStorage("a"));
    EXPECT_EQ(readFile("localStorage.zpk"), R"({"a":"1"})");

    // Removing an absent name still saves what memory holds.
    LocalStorage::removeLocalStorage("absent");
    EXPECT_EQ(readFile("localStorage.zpk"), R"({"b":"2"})");

    LocalStorage::setLocalStorage("a", Dynamic("3"));
    EXPECT_TRUE(LocalStorage::isInLocalStorage("a"));

    // By name: a null save flag means true, a false one keeps the file as it is.
    ClassInfo* c = ClassRegistry::find("avatar.LocalStorage");
    c->callStatic("setLocalStorage", {Dynamic("c"), Dynamic(4.5), Dynamic()});
    EXPECT_EQ(readFile("localStorage.zpk"), R"({"b":"2","a":"3","c":"4.5"})");
    c->callStatic("removeLocalStorage", {Dynamic("c"), Dynamic(false)});
    EXPECT_EQ(readFile("localStorage.zpk"), R"({"b":"2","a":"3","c":"4.5"})");
}

TEST_F(LocalStorageTest, UnusableFileIsKeptAsideAndReported) {
    struct Case {
        const char* content;
        bool usable;
        const char* entryA;  // "a" after loading, or null
    } cases[] = {
        {R"({"a":"1"})" "\n\t  ", true, "1"},
        {R"({"a":"1"} x)", false, nullptr},
        {"[1,2]", false, nullptr},
        {"null", false, nullptr},
        {"not json", false, nullptr},
        {"", false, nullptr},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.content);
        std::filesystem::remove("localStorage.zpk.bad");
        writeFile("localStorage.zpk", c.content);
        TraceCapture capture;
        LocalStorage::loadLocalStorage();
        if (c.entryA) EXPECT_EQ(supporttest::text(LocalStorage::getLocalStorage("a")), c.entryA);
        else EXPECT_FALSE(LocalStorage::isInLocalStorage("a"));
        EXPECT_EQ(anyLineContains("[Error]"), !c.usable);
        EXPECT_EQ(std::filesystem::exists("localStorage.zpk.bad"), !c.usable);
        if (!c.usable) {
            EXPECT_EQ(readFile("localStorage.zpk.bad"), c.content);
            // The next save writes a new file and leaves the bad one alone.
            LocalStorage::setLocalStorage("k", Dynamic("v"));
            EXPECT_EQ(readFile("localStorage.zpk"), R"({"k":"v"})");
            EXPECT_EQ(readFile("localStorage.zpk.bad"), c.content);
        }
    }
    // A second bad file takes the next free name.
    writeFile("localStorage.zpk", "still bad");
    LocalStorage::loadLocalStorage();
    EXPECT_EQ(readFile("localStorage.zpk.bad.1"), "still bad");

    // A missing file is no error: empty storage, no trace.
    std::filesystem::remove("localStorage.zpk");
    TraceCapture capture;
    LocalStorage::loadLocalStorage();
    EXPECT_TRUE(TraceCapture::lines().empty());
    EXPECT_FALSE(LocalStorage::isInLocalStorage("k"));
}

TEST_F(LocalStorageTest, FailedSaveAnswersFalseAndKeepsTheOldFile) {
    LocalStorage::setLocalStorage("keep", Dynamic("me"));
    const std::string before = readFile("localStorage.zpk");
    // The failing half runs in a child process that can really be refused.
    auto saveInReadOnlyFolder = [] {
        ::chmod(".", 0555);
        // Root writes anywhere: become nobody, for whom the folder is read-only.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(3);
        std::_Exit(LocalStorage::setCookie("sid", Dynamic("abc")) ? 1 : 0);
    };
    EXPECT_EXIT(saveInReadOnlyFolder(), ::testing::ExitedWithCode(0), "");
    ::chmod(".", 0700);
    EXPECT_EQ(readFile("localStorage.zpk"), before);

    // A write that fails half-way (file size limit) leaves the old file whole as well.
    auto saveWithNoRoom = [] {
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit lim = {0, 0};
        ::setrlimit(RLIMIT_FSIZE, &lim);
        std::_Exit(LocalStorage::setCookie("sid", Dynamic("abc")) ? 1 : 0);
    };
    EXPECT_EXIT(saveWithNoRoom(), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(readFile("localStorage.zpk"), before);
    // No temporary file is left behind.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(".")) (void)e, ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(LocalStorageTest, PrintingMasksCookieValues) {
    LocalStorage::setLocalStorage("lastTab", Dynamic("2"), false);
    LocalStorage::setCookie("sid", Dynamic("secret-session"));
    TraceCapture capture;
    LocalStorage::printAllStorageObject();
    const std::string banner(64, '-');
    std::vector<String> expected = {
        "compat/avatar/LocalStorage:136: " + banner,
        "compat/avatar/LocalStorage:139: key = lastTab value = 2",
        "compat/avatar/LocalStorage:139: key = VelnCookingsid value = ******",
        "compat/avatar/LocalStorage:141: " + banner,
    };
    EXPECT_EQ(TraceCapture::lines(), expected);
    EXPECT_FALSE(anyLineContains("secret-session"));
}

TEST_F(LocalStorageTest, StaticsInOrder) {
    std::vector<String> names = {"localStorageInfo", "localStorageInfoPath", "loadLocalStorage", "saveLocalStorage",
                                 "getLocalStorage", "setLocalStorage", "isInLocalStorage", "getLocalStorageObject",
                                 "removeLocalStorage", "getCookie", "setCookie", "printAllStorageObject"};
    EXPECT_EQ(supporttest::staticNames("avatar.LocalStorage"), names);
    EXPECT_EQ(ClassRegistry::find("avatar.LocalStorage")->getStatic("localStorageInfoPath").toString(), "localStorage.zpk");
    // The storage object is handed out itself, not a copy.
    EXPECT_EQ(LocalStorage::getLocalStorageObject().asObject(), LocalStorage::localStorageInfo.asObject());
}

// A save that comes before the file was ever read keeps the file's other entries. Runs in
// a fresh process, where nothing has loaded the file yet.
TEST(LocalStorageFirstSaveTest, KeepsTheFileEntriesThatMemoryDoesNotOverride) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    browsertest::TempWorkingDir dir;
    writeFile("localStorage.zpk", R"({"old":"1","same":"file","gone":"x"})");
    auto firstSave = [] {
        LocalStorage::setLocalStorage("same", Dynamic("memory"), false);
        LocalStorage::removeLocalStorage("gone", false);
        LocalStorage::setLocalStorage("new", Dynamic("2"));
        bool ok = readFile("localStorage.zpk") == R"({"same":"memory","new":"2","old":"1"})";
        std::_Exit(ok ? 0 : 1);
    };
    EXPECT_EXIT(firstSave(), ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}
