/*
 * Checks how NavigateToURL::openURL passes an address to a login client through a file, or to a
 * browser when that client is absent, with recorders standing where real programs would be
 * started. The fixture moves the process into a fresh temporary directory and installs hooks that
 * fill started, browsed and the traced lines; the tests then compare these records with the files
 * found on disk. The working directory and the hooks belong to the whole process, so they have to
 * be put back after each test.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <map>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "kit/net/URLRequest.h"
#include "platform/NavigateToURL.h"
#include "runtime/Clock.h"
#include "runtime/Exception.h"
#include "runtime/Trace.h"

namespace fs = std::filesystem;

namespace {
// The lines live in static storage because collect is handed over as a plain function and has no
// fixture to write to. They outlast a test, hence the clear in SetUp.
std::vector<String>& traced() {
    static std::vector<String> lines;
    return lines;
}
void collect(const String& line) { traced().push_back(line); }

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Works in <root>/a/b, so that the login client's place is <root>/OrvanaLogin.exe.
class NavigateToURLTest : public ::testing::Test {
protected:
    void SetUp() override {
        _old = fs::current_path();
        std::string tmpl = (fs::temp_directory_path() / "navigate-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the string's own writable buffer.
        root = ::mkdtemp(tmpl.data());
        work = root / "a" / "b";
        fs::create_directories(work);
        fs::current_path(work);
        traced().clear();
        setTraceSink(&collect);
        // Both hooks capture this, so they must be taken out in TearDown, before the fixture
        // object is destroyed.
        NavigateToURL::setStartProgram([this](const String& program, const std::vector<String>& args) {
            started.push_back({program, args});
            return true;
        });
        NavigateToURL::setOpenBrowser([this](const String& url) {
            browsed.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        NavigateToURL::setStartProgram(nullptr);
        NavigateToURL::setOpenBrowser(nullptr);
        setTraceSink(nullptr);
        // Leave the directory before deleting it; otherwise the process would stand in a removed
        // directory and the next SetUp could not read its current path.
        fs::current_path(_old);
        fs::remove_all(root);
    }
    // Only the file's presence counts, since the recorder is called in place of running it.
    void installLoginClient() { std::ofstream(root / "OrvanaLogin.exe") << "client"; }
    // Hand-over files of the working directory, by name.
    std::map<String, std::string> handOverFiles() {
        std::map<String, std::string> files;
        for (auto& e : fs::directory_iterator(work)) files[e.path().filename().string()] = readFile(e.path());
        return files;
    }
    bool tracedContains(const String& text) {
        for (auto& l : traced())
            if (l.find(text) != String::npos) return true;
        return false;
    }

    fs::path root, work;
    std::vector<std::pair<String, std::vector<String>>> started;
    std::vector<String> browsed;

private:
    fs::path _old;
};
}  // namespace

TEST_F(NavigateToURLTest, HandsTheUrlToTheLoginClientThroughAFile) {
    installLoginClient();
    const String url = "https://example.com/download?a=1&b=中文";
    NavigateToURL::openURL(Dynamic(url), "_self");
    auto files = handOverFiles();
    ASSERT_EQ(files.size(), 1u);
    const String name = files.begin()->first;
    // Thirteen digits fit a count of milliseconds since 1970 for any date from 2001 to 2286.
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(\d{13}\.txt)"))) << name;
    EXPECT_EQ(files.begin()->second, url);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].first, (root / "OrvanaLogin.exe").string());
    // The client receives the bare file name as its sole argument, not the address, so it has to
    // look the file up in the working directory.
    EXPECT_EQ(started[0].second, std::vector<String>{name});
    EXPECT_TRUE(browsed.empty());
}

TEST_F(NavigateToURLTest, CallsWithinOneMillisecondTakeTheNextFreeName) {
    installLoginClient();
    // Names of the coming milliseconds are taken already.
    int64_t now = Clock::nowMs();
    // Occupies the 20 names from now to now + 19. A call made within that window finds its own
    // millisecond taken and has to move on to a free name.
    for (int64_t ms = now; ms < now + 20; ++ms) std::ofstream(work / (std::to_string(ms) + ".txt")) << "taken";
    for (const char* url : {"http://one/", "http://two/", "http://three/"}) NavigateToURL::openURL(Dynamic(url));

    auto files = handOverFiles();
    // 20 occupied names plus 3 new ones; overwriting a file instead of moving on would give fewer.
    ASSERT_EQ(files.size(), 23u);
    std::vector<String> urls;
    for (auto& [name, content] : files)
        if (content != "taken") urls.push_back(content);
    // Sorting makes the check independent of which call got which name.
    std::sort(urls.begin(), urls.end());
    EXPECT_EQ(urls, (std::vector<String>{"http://one/", "http://three/", "http://two/"}));
    ASSERT_EQ(started.size(), 3u);
    // rfind with position 0 tests for a prefix. A name that matches no file makes operator[]
    // insert an empty text, which gives npos and fails the check.
    for (auto& s : started) EXPECT_EQ(files[s.second.at(0)].rfind("http://", 0), 0u);
}

TEST_F(NavigateToURLTest, WithoutTheLoginClientOnlyWebAddressesGoToTheBrowser) {
    struct Case {
        String url;
        // True for http and https in either letter case, even with shell characters in the
        // address; "http:" without the slashes is refused.
        bool browsed;
    } cases[] = {
        {"http://x/;rm -rf ~", true},
        {"https://x/a b\"c'$(id)`id`", true},
        {"HTTPS://upper.example/", true},
        {"file:///etc/passwd", false},
        {"/etc/passwd", false},
        {"javascript:alert(1)", false},
        {"http:", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.url);
        browsed.clear();
        traced().clear();
        // Files pile up over the cases in one directory, so each case is measured against the
        // count just before it.
        size_t before = handOverFiles().size();
        NavigateToURL::openURL(Dynamic(c.url));
        EXPECT_TRUE(tracedContains("[Attention]System openURL() can't find OrvanaLogin.exe absPath: " +
                                   (root / "OrvanaLogin.exe").string()));
        // The file is written either way.
        EXPECT_EQ(handOverFiles().size(), before + 1);
        if (c.browsed) {
            EXPECT_EQ(browsed, std::vector<String>{c.url});  // one argument, as it stands
        } else {
            EXPECT_TRUE(browsed.empty());
            EXPECT_TRUE(tracedContains("[Error] openURL refused"));
        }
        EXPECT_TRUE(started.empty());
    }
}

TEST_F(NavigateToURLTest, NoUrlDoesNothingAndTheKitFunctionForwards) {
    // With the client in place, an empty started list can only come from the missing address.
    installLoginClient();
    NavigateToURL::openURL(Dynamic());
    navigateToURL(nullptr);
    EXPECT_TRUE(handOverFiles().empty());
    EXPECT_TRUE(started.empty());

    navigateToURL(make<URLRequest>("http://kit/").get(), "other");
    auto files = handOverFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files.begin()->second, "http://kit/");
    EXPECT_EQ(started.size(), 1u);
}

TEST_F(NavigateToURLTest, UnwritableFileFailsBeforeAnythingStarts) {
    installLoginClient();
    auto openWithNoRoom = [this] {
        // Exceeding the file size limit raises SIGXFSZ, which would kill the process; when it is
        // ignored, the write fails with an error that openURL can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // A limit of 0 still lets a file be created but not one byte be written, so the check
        // below also covers an empty file left behind.
        struct rlimit lim = {0, 0};
        ::setrlimit(RLIMIT_FSIZE, &lim);
        bool threw = false;
        try {
            NavigateToURL::openURL(Dynamic("http://x/"));
        } catch (const DynamicException&) {
            threw = true;
        }
        // Ends the child at once, without destructors or TearDown, so the temporary directory is
        // left to the parent. Status 0 needs all three conditions.
        std::_Exit(threw && started.empty() && handOverFiles().empty() ? 0 : 1);
    };
    // The statement runs in a child process, which keeps the file size limit and the ignored
    // signal away from the other tests.
    EXPECT_EXIT(openWithNoRoom(), ::testing::ExitedWithCode(0), "");
}
