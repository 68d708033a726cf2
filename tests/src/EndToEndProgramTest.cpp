// The real executable in a temporary working directory, in a window on a private Xvfb
// display, driven with xdotool; screenshots go to <build>/test-output/.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include "EndToEndSupport.h"
#include "support/FixtureServer.h"
#include "UpdaterTestSupport.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

const char* const kCode = "QNB-SECRET-5521";

bool haveTool(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a command line through the shell (test tooling only), answering its output.
std::string capture(const std::string& cmd) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof(buf), p)) out.append(buf, n);
    pclose(p);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

// User and system CPU time of a process so far.
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string f;
    double utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> f; ++i) {
        if (i == 14) utime = std::stod(f);
        if (i == 15) stime = std::stod(f);
    }
    return (utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// Held for a whole test: the real-window tests run one at a time, as several programs and
// X servers starting together on a loaded machine make window and click timing unreliable.
class OneAtATime {
public:
    OneAtATime() : _fd(open("/tmp/orvana-real-window-tests.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
        if (_fd >= 0) flock(_fd, LOCK_EX);
    }
    ~OneAtATime() {
        if (_fd >= 0) close(_fd);
    }

private:
    int _fd;
};

// A private X server for the test's lifetime.
class Xvfb {
public:
    Xvfb() {
        int fds[2];
        if (pipe(fds) != 0) return;
        _pid = fork();
        if (_pid == 0) {
            close(fds[0]);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            std::string fd = std::to_string(fds[1]);
            // -noreset: the server would start over each time its last client (an xdotool call) leaves.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp", "-noreset",
                   (char*)nullptr);
            _exit(127);
        }
        close(fds[1]);
        // The server writes the number and the newline apart and ends if the pipe is closed
        // in between, so read up to the newline.
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) _display = ":" + number;
    }
    ~Xvfb() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
    }
    const std::string& display() const { return _display; }
    std::string state() const {
        int status = 0;
        pid_t r = waitpid(_pid, &status, WNOHANG);
        return "xvfb pid " + std::to_string(_pid) + (r == 0 ? " running" : " ended status " + std::to_string(status));
    }

private:
    pid_t _pid = -1;
    std::string _display;
};

// The executable, started in dir with DISPLAY set; its standard output goes to a file
// beside dir named after the copy.
class Program {
public:
    Program(const std::string& dir, const std::string& display, const std::string& name = "stdout")
        : _out(dir + "/../" + name + ".txt") {
        _pid = fork();
        if (_pid == 0) {
            if (chdir(dir.c_str()) != 0) _exit(126);
            int out = open(_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 1);
            dup2(out, 2);
            setenv("DISPLAY", display.c_str(), 1);
            execl("./OrvanaUpdate", "OrvanaUpdate", (char*)nullptr);
            _exit(127);
        }
    }
    ~Program() {
        if (_pid > 0 && !_done) {
            kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
        }
    }
    std::string output() const { return getFile(_out); }
    bool outputHas(const std::string& text) const { return output().find(text) != std::string::npos; }
    bool waitOutput(const std::string& text, int ms = 30000) {
        auto until = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < until) {
            if (outputHas(text)) return true;
            if (exited()) return outputHas(text);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    bool exited() {
        if (_done) return true;
        int status = 0;
        if (waitpid(_pid, &status, WNOHANG) == _pid) {
            _done = true;
            _status = status;
        }
        return _done;
    }
    // The exit code, or -1 when it did not end normally in time.
    int waitExit(int ms = 10000) {
        auto until = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < until && !exited()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!_done || !WIFEXITED(_status)) return -1;
        return WEXITSTATUS(_status);
    }
    pid_t pid() const { return _pid; }

private:
    std::string _out;
    pid_t _pid = -1;
    bool _done = false;
    int _status = 0;
};

class EndToEndProgram : public ::testing::Test {
protected:
    OneAtATime serial;
    WorkDir root;
    std::string appDir;
    FixtureServer server;
    std::unique_ptr<Xvfb> x;

    void SetUp() override {
        if (!haveTool("Xvfb") || !haveTool("xdotool")) GTEST_SKIP() << "Xvfb and xdotool are needed";
        x = std::make_unique<Xvfb>();
        ASSERT_FALSE(x->display().empty());
        appDir = root.path() + "/app";
        fs::create_directories(appDir);
        fs::current_path(appDir);
        e2e::copyProgramFiles(".");
        fs::copy_file(std::string(ORVANA_BINARY_DIR) + "/OrvanaUpdate", "OrvanaUpdate");
        e2e::makeSampleClient();
        for (auto& [path, body] : e2e::sampleRelease()) server.put(path, body);
    }

    std::string xdo(const std::string& args) {
        return capture("DISPLAY=" + x->display() + " xdotool " + args + " 2>/dev/null");
    }
    // The updater's shown window's id (the first line of digits xdotool prints), or "".
    std::string window() {
        for (int i = 0; i < 500; ++i) {
            std::istringstream lines(xdo("search --onlyvisible --name Tarvo3D"));
            for (std::string line; std::getline(lines, line);)
                if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) return line;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return "";
    }
    // What the display holds, for a failure message.
    std::string diagnose() {
        std::string d = "DISPLAY=" + x->display();
        return x->state() + "\n" + capture(d + " xwininfo -root -tree 2>&1; " + d + " xdotool search --name Tarvo3D 2>&1");
    }
    // The program's window as it is now: making its renderer may replace the first one.
    std::string current(const std::string& win) {
        std::string now = window();
        return now.empty() ? win : now;
    }
    // Pictures of the program's window alone, saved as <name>.png, until each rectangle
    // {x0, y0, x1, y1} shows dark text on a light ground (the window paints a moment after it
    // maps) or a few seconds have passed. Answers what the last picture showed; the picture
    // must be w x h.
    std::string readableText(const std::string& win, const std::string& name, int w, int h,
                             std::initializer_list<std::array<int, 4>> rects) {
        std::string path = e2e::outputDir() + "/" + name + ".png", seen;
        for (int attempt = 0; attempt < 50; ++attempt) {
            if (attempt) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            capture("DISPLAY=" + x->display() + " import -window " + current(win) + " " + path + " 2>/dev/null");
            int pw = 0, ph = 0;
            std::vector<uint32_t> pixels = e2e::readPng(path, pw, ph);
            std::ostringstream out;
            out << pw << "x" << ph;
            bool readable = pw == w && ph == h;
            for (const auto& r : rects) {
                if (pw != w || ph != h) break;
                e2e::TextOnGround t = e2e::textOnGround(pixels, pw, r[0], r[1], r[2], r[3]);
                out << std::hex << "; text 0x" << t.darkest << " on 0x" << t.ground << std::dec;
                readable = readable && t.readable();
            }
            seen = out.str();
            if (readable) return "readable " + seen;
        }
        return seen;
    }
    void clickAt(const std::string& win, int px, int py) {
        xdo("mousemove --window " + win + " " + std::to_string(px) + " " + std::to_string(py));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        xdo("click 1");
    }
    // Clicks at a point until the program ends, answering its exit code (-1: it did not end).
    // Under load the view may get the first click before it is ready for it; a user would
    // click again.
    int clickUntilExit(Program& program, const std::string& win, int px, int py) {
        for (int i = 0; i < 8 && !program.exited(); ++i) {
            clickAt(current(win), px, py);
            program.waitExit(2000);
        }
        return program.waitExit(0);
    }
    bool geometryIs(const std::string& win, const std::string& size) {
        for (int i = 0; i < 500; ++i) {
            if (xdo("getwindowgeometry " + current(win)).find("Geometry: " + size) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
};

}  // namespace

TEST_F(EndToEndProgram, UpdatesInARealWindowAndStartsTheNewClient) {
    // One slow download keeps the progress view on screen for its picture.
    server.delay("/update/1.1.0/x86/newdir/n.txt", 3000);
    e2e::WebService web(kCode, "{\"result\":{\"Domain\":\"" + server.domain() + "\"}}");
    putFile("rORIDI.xml", e2e::descriptionText(kCode, "", web.base().c_str(), "1.0.0", "1.1.0"));
    Program program(appDir, x->display());
    std::string win = window();
    ASSERT_FALSE(win.empty()) << diagnose() << program.output();
    // The legacy title too, not only the one current window managers read, from the moment
    // the window shows; the program runs in the "C" locale.
    for (const char* property : {"WM_NAME", "_NET_WM_NAME"}) {
        std::string value = capture("DISPLAY=" + x->display() + " LC_ALL=C.UTF-8 xprop -id " + win + " " + property + " 2>&1");
        EXPECT_NE(value.find(") = \"Tarvo3D云设计更新程序\""), std::string::npos) << property << ": " << value;
    }
    // The progress view on the white window: its title dark on white.
    std::string progress = readableText(win, "blackbox-progress", 400, 274, {{20, 10, 120, 34}});
    EXPECT_EQ(progress.rfind("readable", 0), 0u) << progress;
    ASSERT_TRUE(program.waitOutput("---- updateFinished ----")) << program.output();
    EXPECT_TRUE(geometryIs(win, "400x200")) << xdo("getwindowgeometry " + win);
    // The finish prompt: the title and the question.
    std::string prompt = readableText(win, "blackbox-finish-prompt", 400, 200, {{20, 10, 120, 34}, {20, 80, 370, 100}});
    EXPECT_EQ(prompt.rfind("readable", 0), 0u) << prompt;
    // Waiting for the click costs little: well under a tenth of one core. The lower of two
    // windows, as other processes of a loaded machine slow every frame for a while.
    double idle = 1;
    for (int i = 0; i < 2; ++i) {
        double cpu = cpuSeconds(program.pid());
        std::this_thread::sleep_for(std::chrono::seconds(2));
        idle = std::min(idle, (cpuSeconds(program.pid()) - cpu) / 2);
    }
    EXPECT_LT(idle, 0.10) << "idle CPU share " << idle;
    EXPECT_EQ(web.accepted(), 1);
    EXPECT_TRUE(fileExists("Orvana1.0.0.zip"));
    EXPECT_FALSE(program.exited());
    EXPECT_EQ(clickUntilExit(program, win, 266, 174), 0) << diagnose() << program.output();
    EXPECT_TRUE(fileExists("Orvana/rORIDI.xml"));
    for (int i = 0; i < 200 && !fileExists("client-ran.txt"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(getFile("client-ran.txt"), "ran 1.1.0\n");
    EXPECT_EQ(program.output().find(kCode), std::string::npos);
    EXPECT_NE(program.output().find("percent: 100"), std::string::npos);
}

TEST_F(EndToEndProgram, MissingDescriptionThenLoginClient) {
    putFile("../OrvanaLogin.exe", "#!/bin/sh\necho login > login-ran.txt\n");
    fs::permissions("../OrvanaLogin.exe", fs::perms::owner_all);
    Program program(appDir, x->display());
    std::string win = window();
    ASSERT_FALSE(win.empty()) << x->display() << "\n" << diagnose() << program.output();
    ASSERT_TRUE(program.waitOutput("load Fail : rORIDI.xml！")) << diagnose() << program.output();
    // The error view's message on its white panel.
    std::string error = readableText(win, "blackbox-read-error", 400, 274, {{100, 117, 300, 135}});
    EXPECT_EQ(error.rfind("readable", 0), 0u) << error;
    EXPECT_EQ(clickUntilExit(program, win, 140, 180), 0) << diagnose() << program.output();
    for (int i = 0; i < 200 && !fileExists("login-ran.txt"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(fileExists("login-ran.txt"));
}

TEST_F(EndToEndProgram, RestoreStartsTheClientWithoutAClick) {
    putFile("rORIDI.xml", e2e::descriptionText(kCode, server.domain().c_str(), "http://127.0.0.1:9", "1.0.0", "1.0.0"));
    std::vector<std::pair<std::string, Bytes>> entries;
    for (auto& [path, body] : snapshot("Orvana")) entries.push_back({"Orvana/" + path, body});
    putFile("Orvana1.0.0.zip", zipOf(entries));
    Program program(appDir, x->display());
    EXPECT_EQ(program.waitExit(20000), 0) << program.output();
    EXPECT_TRUE(program.outputHas("正在启动客户端") || program.outputHas("percent: 100"));
    for (int i = 0; i < 200 && !fileExists("client-ran.txt"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(getFile("client-ran.txt"), "ran 1.0.0\n");
}

TEST_F(EndToEndProgram, CancelEndsWithCodeZero) {
    // A download that never finishes keeps the run in its download stage.
    server.delay("/update/1.1.0/x86/newdir/n.txt", 6000);
    putFile("rORIDI.xml", e2e::descriptionText(kCode, server.domain().c_str(), "http://127.0.0.1:9", "1.0.0", "1.1.0"));
    Program program(appDir, x->display());
    std::string win = window();
    ASSERT_FALSE(win.empty()) << x->display() << "\n" << diagnose() << program.output();
    ASSERT_TRUE(program.waitOutput("percent: 50")) << diagnose() << program.output();
    EXPECT_EQ(clickUntilExit(program, win, 346, 248), 0) << diagnose() << program.output();
    // Nothing was swapped: the client is still 1.0.0.
    EXPECT_EQ(getFile("Orvana/Orvana.exe"), e2e::clientScript("1.0.0"));
}

TEST_F(EndToEndProgram, TwoCopiesAtOnceUpdateOnceAndTheOtherQuits) {
    // One download fails at first: the copy that runs waits at its update error view, in
    // the middle of its run, until the test lets it go on.
    server.fail("/update/1.1.0/x86/newdir/n.txt", 404);
    putFile("rORIDI.xml", e2e::descriptionText(kCode, server.domain().c_str(), "http://127.0.0.1:9", "1.0.0", "1.1.0"));
    auto expected = snapshot("Orvana");
    expected.erase("old.txt");
    expected["Orvana.exe"] = e2e::clientScript("1.1.0");
    expected["assets/ui.xml"] = "<ui version=\"1.1.0\"/>";
    expected["newdir/n.txt"] = "a new file in a new folder";
    expected["assets/ver.zpk"] = e2e::sampleReleaseList();
    const std::string refused = "[Error] another update of this client folder is already running";
    // Two copies started together, as by a double click: one runs, the other quits.
    auto a = std::make_unique<Program>(appDir, x->display(), "copy-a");
    auto b = std::make_unique<Program>(appDir, x->display(), "copy-b");
    auto until = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < until && !a->outputHas(refused) && !b->outputHas(refused))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    bool aRefused = a->outputHas(refused);
    ASSERT_TRUE(aRefused || b->outputHas(refused)) << a->output() << "\n----\n" << b->output();
    std::unique_ptr<Program>& runner = aRefused ? b : a;
    std::unique_ptr<Program>& quitter = aRefused ? a : b;

    // A copy started while the first one is in the middle of its run quits too.
    ASSERT_TRUE(runner->waitOutput("error view shown: 更新失败")) << runner->output();
    Program during(appDir, x->display(), "copy-during-the-run");
    EXPECT_TRUE(during.waitOutput(refused)) << during.output();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    capture("DISPLAY=" + x->display() + " import -window " + window() + " " + e2e::outputDir() + "/blackbox-update-running.png 2>/dev/null");
    for (Program* copy : {quitter.get(), &during}) {
        EXPECT_EQ(copy->waitExit(15000), 1) << copy->output();
        // It read nothing and changed nothing: no description, no backup, no list.
        EXPECT_FALSE(copy->outputHas("[_domainUrl]")) << copy->output();
        EXPECT_FALSE(copy->outputHas("VersionLoader::start"));
    }
    EXPECT_FALSE(runner->outputHas(refused));

    // The first copy goes on (重新更新) to its finish prompt; one started then quits as well.
    server.fail("/update/1.1.0/x86/newdir/n.txt", 200);
    std::string win = window();
    ASSERT_FALSE(win.empty()) << diagnose();
    for (int i = 0; i < 8 && !runner->outputHas("finish prompt shown"); ++i) {
        clickAt(current(win), 140, 180);
        runner->waitOutput("finish prompt shown", 3000);
    }
    ASSERT_TRUE(runner->outputHas("finish prompt shown")) << diagnose() << runner->output();
    Program atPrompt(appDir, x->display(), "copy-at-prompt");
    EXPECT_EQ(atPrompt.waitExit(15000), 1) << atPrompt.output();
    EXPECT_TRUE(atPrompt.outputHas(refused));

    // The folder is whole at the new version, and the installed list says so.
    EXPECT_EQ(snapshot("Orvana"), expected);
    EXPECT_EQ(clickUntilExit(*runner, current(win), 266, 174), 0) << diagnose() << runner->output();
    for (int i = 0; i < 200 && !fileExists("client-ran.txt"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(getFile("client-ran.txt"), "ran 1.1.0\n");
}

TEST_F(EndToEndProgram, KilledBackupAndSwapLeaveNoTemporaryAfterTheNextRun) {
    // A client large enough that its backup takes a moment (incompressible data).
    Bytes big(24u << 20, '\0');
    uint64_t r = 88172645463325252ull;
    for (auto& c : big) {
        r ^= r << 13, r ^= r >> 7, r ^= r << 17;
        c = char(r);
    }
    putFile("Orvana/data/big.bin", big);
    auto oldFiles = snapshot("Orvana");
    putFile("rORIDI.xml", e2e::descriptionText(kCode, server.domain().c_str(), "http://127.0.0.1:9", "1.0.0", "1.1.0"));
    auto temporaries = [] {
        std::vector<std::string> found;
        for (auto& e : fs::recursive_directory_iterator("."))
            if (e.path().filename().string().find(".tmp-") != std::string::npos) found.push_back(e.path().string());
        return found;
    };
    {
        // Killed while the archive is being written.
        Program first(appDir, x->display(), "killed-in-backup");
        bool writing = false;
        for (int i = 0; i < 4000 && !writing && !first.exited(); ++i) {
            for (auto& t : temporaries())
                if (t.find(".Orvana1.0.0.zip.tmp-") != std::string::npos && fs::file_size(t) > 0) writing = true;
            if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(writing) << first.output();
        kill(first.pid(), SIGKILL);
        EXPECT_EQ(first.waitExit(5000), -1);
    }
    EXPECT_FALSE(fileExists("Orvana1.0.0.zip"));
    ASSERT_EQ(temporaries().size(), 1u);
    // What a run killed just before its journal took its name leaves as well (the kill
    // itself is in the kill-point test): the journal's temporary and staged files.
    putFile(".OrvanaUpdate.swap.tmp-999999-4", "{\"state\":\"swapping\",\"items\":[");
    putFile("Orvana/assets/.ui.xml_temp.tmp-999999-2", "half a file");

    Program next(appDir, x->display(), "next-run");
    ASSERT_TRUE(next.waitOutput("finish prompt shown", 60000)) << next.output();
    EXPECT_TRUE(temporaries().empty()) << temporaries()[0];
    EXPECT_EQ(next.output().find("[Error]"), std::string::npos) << next.output();
    EXPECT_TRUE(next.outputHas("removed leftover of an earlier run: .Orvana1.0.0.zip.tmp-"));
    // The finished backup is the only archive, and it is whole.
    std::vector<std::string> archives;
    for (auto& e : fs::directory_iterator("."))
        if (e.path().extension() == ".zip") archives.push_back(e.path().filename().string());
    EXPECT_EQ(archives, std::vector<std::string>{"Orvana1.0.0.zip"});
    EXPECT_EQ(std::system("unzip -tqq Orvana1.0.0.zip > /dev/null 2>&1"), 0);
    EXPECT_EQ(getFile("Orvana/Orvana.exe"), e2e::clientScript("1.1.0"));
    EXPECT_EQ(getFile("Orvana/data/big.bin"), oldFiles["data/big.bin"]);
}

namespace {
// Every entry below root, links marked with "@" and never followed, with the content of
// each file.
std::map<std::string, std::string> treeOf(const std::string& root) {
    std::map<std::string, std::string> out;
    for (auto& e : fs::recursive_directory_iterator(root)) {
        std::string p = fs::relative(e.path(), root).string();
        if (e.is_symlink())
            out[p + "@"] = fs::read_symlink(e.path()).string();
        else if (e.is_directory())
            out[p + "/"] = "";
        else
            out[p] = getFile(e.path().string());
    }
    return out;
}
}  // namespace

// A folder of the client that is a link leading out of it: the update that would write
// through it is refused before anything is written, with the error of a "../" path, and
// neither the client nor the folder outside changes.
TEST_F(EndToEndProgram, FolderLinkLeadingOutRefusesTheUpdate) {
    std::string outside = root.path() + "/outside";
    putFile(outside + "/n.txt", "outside, not the client's");
    ASSERT_EQ(symlink(outside.c_str(), "Orvana/newdir"), 0);
    putFile("rORIDI.xml", e2e::descriptionText(kCode, server.domain().c_str(), "http://127.0.0.1:9", "1.0.0", "1.1.0"));
    auto client = treeOf("Orvana");
    auto elsewhere = treeOf(outside);
    Program program(appDir, x->display());
    ASSERT_TRUE(program.waitOutput("error view shown: 更新失败，请重新更新或者下载！")) << program.output();
    EXPECT_TRUE(program.outputHas("[Error] entry path leaves the client folder: newdir/n.txt"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    capture("DISPLAY=" + x->display() + " import -window " + window() + " " + e2e::outputDir() + "/blackbox-folder-link-refused.png 2>/dev/null");
    EXPECT_FALSE(program.outputHas("---- updateFinished ----"));
    EXPECT_EQ(treeOf("Orvana"), client);
    EXPECT_EQ(treeOf(outside), elsewhere);
    // Nothing was asked of the server but the list.
    for (auto& r : server.requests()) EXPECT_NE(r.find("/assets/ver.zpk"), std::string::npos) << r;
    EXPECT_FALSE(program.exited());
}

// Files of the client that are links to files outside: the update replaces or deletes the
// links themselves, a link it does not list stays, the backup leaves links out, and no file
// outside changes.
TEST_F(EndToEndProgram, FileLinksAreReplacedNeverFollowed) {
    std::string outside = root.path() + "/outside";
    putFile(outside + "/ui.xml", "outside ui");
    putFile(outside + "/old.txt", "outside old");
    putFile(outside + "/keep.txt", "unchanged in 1.1.0");
    putFile(outside + "/folder/f.txt", "outside folder");
    for (const char* name : {"assets/ui.xml", "old.txt", "keep.txt"}) {
        fs::remove(std::string("Orvana/") + name);
        std::string target = outside + "/" + fs::path(name).filename().string();
        ASSERT_EQ(symlink(target.c_str(), (std::string("Orvana/") + name).c_str()), 0) << name;
    }
    ASSERT_EQ(symlink((outside + "/folder").c_str(), "Orvana/linked"), 0);
    putFile("rORIDI.xml", e2e::descriptionText(kCode, server.domain().c_str(), "http://127.0.0.1:9", "1.0.0", "1.1.0"));
    auto elsewhere = treeOf(outside);
    Program program(appDir, x->display());
    ASSERT_TRUE(program.waitOutput("finish prompt shown")) << program.output();
    EXPECT_EQ(treeOf(outside), elsewhere);
    EXPECT_FALSE(fs::is_symlink("Orvana/assets/ui.xml"));
    EXPECT_EQ(getFile("Orvana/assets/ui.xml"), "<ui version=\"1.1.0\"/>");
    EXPECT_FALSE(fs::exists(fs::symlink_status("Orvana/old.txt")));
    EXPECT_TRUE(fs::is_symlink("Orvana/keep.txt"));
    EXPECT_TRUE(fs::is_symlink("Orvana/linked"));
    EXPECT_EQ(getFile("Orvana/Orvana.exe"), e2e::clientScript("1.1.0"));
    EXPECT_EQ(getFile("Orvana/assets/ver.zpk"), e2e::sampleReleaseList());
    std::string listing = capture("unzip -Z1 Orvana1.0.0.zip");
    EXPECT_EQ(listing, "Orvana/Orvana.exe\nOrvana/assets/ver.zpk\nOrvana/data/a.bin");
    EXPECT_TRUE(program.outputHas("[Attention] foldCompress leaves out the link: Orvana/linked"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(program.output().find("[Error]"), std::string::npos) << program.output();
}
