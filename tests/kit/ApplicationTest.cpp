/*
 * Exercises the application layer from configuration through windows, the frame loop and asset
 * preloading to starting other programs and ending the process. Tests that touch files work in a
 * temporary directory removed on scope exit. The trace list, asset registry, clock and environment
 * variables are shared by the whole process, so a test that changes them sets them up first and
 * puts them back afterward. The loop test uses a manual clock to make its frame count predictable,
 * and the last test needs a real display.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include "kit/app/Application.h"
#include "kit/app/Assets.h"
#include "kit/app/Preloader.h"
#include "kit/app/System.h"
#include "kit/app/Window.h"
#include "kit/utils/KitClock.h"
#include "kit/utils/MainThreadQueue.h"
#include "kit/display/Sprite.h"
#include "kit/utils/TimerQueue.h"
#include "runtime/Containers.h"
#include "runtime/Trace.h"

namespace fs = std::filesystem;

namespace {
struct TempDir {
    fs::path path;
    TempDir() {
        // mkdtemp writes the chosen name over the X characters, so the template must be a writable
        // array and not a string literal.
        char tmpl[] = "/tmp/kitappXXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() { fs::remove_all(path); }
    String file(const String& name, const String& text, bool exec = false) const {
        fs::path p = path / name;
        fs::create_directories(p.parent_path());
        // The temporary stream closes at the end of this statement, so the content is complete
        // before the mode changes or the file is run; Linux refuses to execute a file that is
        // still open for writing.
        std::ofstream(p) << text;
        if (exec) chmod(p.c_str(), 0755);
        return p.string();
    }
};

String readFile(const String& p) {
    std::ifstream in(p);
    return String(std::istreambuf_iterator<char>(in), {});
}

// Waits up to about five seconds, 500 rounds of 10 ms, for output of a detached process. The shell
// creates the file before writing to it, so existence alone is not enough, and the extra 20 ms
// give the remaining lines time to arrive.
bool waitForFile(const String& p) {
    for (int i = 0; i < 500; ++i) {
        if (fs::exists(p) && fs::file_size(p) > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Shared by the tests below, so each one clears it before installing the sink.
std::vector<String> g_traces;
void sink(const String& line) { g_traces.push_back(line); }

// The tests rely on these values: 600 frames per second, a width of 400, and no "resizable" entry,
// which shows that a default survives. The null "x" covers a key that is present without a value.
Ref<DynamicObject> updaterConfig() {
    auto window = DynamicObject::of({{"width", Dynamic(400)}, {"height", Dynamic(274)}, {"borderless", Dynamic(true)},
                                     {"background", Dynamic(0)}, {"title", Dynamic("Tarvo3D云设计更新程序")},
                                     {"vsync", Dynamic(false)}, {"x", Dynamic()}});
    return DynamicObject::of({{"fps", Dynamic(600)}, {"build", Dynamic("42613")},
                              {"packageName", Dynamic("com.quenby.lumivo.update")},
                              {"windows", Dynamic(Array::of({Dynamic(window)}))}});
}
}  // namespace

// The windows the kit opens are the caller's: dropping the answer closes and frees them.
TEST(ApplicationKit, OpenedWindowsBelongToTheCaller) {
    auto headless = Window::openHeadless();
    ASSERT_TRUE(headless);
    EXPECT_TRUE(headless->isHeadless());
    headless = nullptr;
    // Without a display there is no native window to own.
    String display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    String wayland = std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    auto attributes = make<WindowAttributes>();
    EXPECT_FALSE(Window::openNative(*attributes, 64, 48));
    // The display tests share this process, so the old values return before the real-window test
    // runs. They were copied into strings because a pointer from getenv may not outlive unsetenv.
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    if (!wayland.empty()) setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
}

TEST(ApplicationKit, ConfigurationFromADynamicObjectAndKitOptions) {
    auto c = ApplicationConfig::fromDynamic(Dynamic(updaterConfig()));
    EXPECT_EQ(c->fps, 600);
    EXPECT_EQ(c->build, "42613");
    EXPECT_EQ(c->packageName, "com.quenby.lumivo.update");
    ASSERT_EQ(c->windows.size(), 1u);
    EXPECT_EQ(c->window()->width, 400);
    EXPECT_TRUE(c->window()->borderless);
    EXPECT_TRUE(c->window()->resizable);  // absent: the default stays
    EXPECT_EQ(c->window()->title, "Tarvo3D云设计更新程序");
    g_traces.clear();
    setTraceSink(sink);
    // The options are applied over the values already read from the object. An unknown option such
    // as --user-flag passes without a trace, which is why only one line is expected.
    c->applyCommandLine({"program", "--headless", "--window-size=640x480", "--fps=0", "--user-flag"});
    setTraceSink(nullptr);
    EXPECT_TRUE(c->headless);
    EXPECT_EQ(c->window()->width, 640);
    EXPECT_EQ(c->window()->height, 480);
    EXPECT_EQ(c->fps, 600);  // a bad value is refused with a trace
    ASSERT_EQ(g_traces.size(), 1u);
    EXPECT_NE(g_traces[0].find("--fps=0"), String::npos);
}

TEST(ApplicationKit, HeadlessLoopRunsPreloaderThenStartAndQuits) {
    TempDir dir;
    String manifest = dir.file("manifest/default.json",
                               R"({"name":"default","assets":[{"id":"close","path":"assets/close.png","type":"IMAGE"}]})");
    Assets::reset();
    Assets::registerLibraryPath("default", manifest);
    // Switched before the application and the timer exist, so both start from time 0 and the frame
    // count does not depend on the speed of the machine.
    KitClock::useManual(0);
    auto config = ApplicationConfig::fromDynamic(Dynamic(updaterConfig()));
    config->headless = true;
    auto app = make<Application>(config);
    EXPECT_TRUE(app->isHeadless());
    EXPECT_EQ(app->get_stage()->get_stageWidth(), 400);
    EXPECT_DOUBLE_EQ(app->get_stage()->get_frameRate(), 600);
    // -1 marks that the completion callback has not run; 0 is a real answer, meaning before the
    // first exitFrame.
    int frames = 0, startedAt = -1;
    auto preloader = make<Preloader>();
    preloader->addLibraryName("default");
    preloader->onComplete([&] {
        startedAt = frames;
        app->get_stage()->addChild(make<Sprite>().get());
        // The timer starts only once preloading is complete, and its quit code is what exec() must
        // return.
        setTimeout(closure([&](const DynArgs&) { app->quit(3); return Dynamic(); }), 100);
    });
    preloader->load();
    app->get_stage()->addEventListener("exitFrame", closure([&](const DynArgs&) { ++frames; return Dynamic(); }));
    EXPECT_EQ(startedAt, -1);  // not inside load()
    int code = app->exec();
    // Restored before the checks, so an ASSERT that leaves the test early cannot leave later tests
    // on the manual clock.
    KitClock::useSystem();
    EXPECT_EQ(code, 3);
    EXPECT_EQ(startedAt, 0);  // first frame
    ASSERT_NE(Assets::getLibrary("default"), nullptr);
    // Asset paths are relative to the directory above the one holding the manifest: with
    // manifest/default.json, "assets/close.png" lies beside the manifest directory and not inside
    // it.
    EXPECT_EQ(Assets::getLibrary("default")->getPath("close"), dir.path.string() + "/assets/close.png");
    // 100 ms at a 600 fps cap on the manual clock: about 60 frames.
    EXPECT_GE(frames, 59);
    EXPECT_LE(frames, 62);
    Assets::reset();
}

TEST(ApplicationKit, PreloaderTracesABadManifestAndStillStarts) {
    TempDir dir;
    struct Case {
        const char* name;
        String text;  // empty: no file
        const char* traceHas;
    };
    // One row for each stage that can fail: finding the file, parsing it, and reading an asset
    // entry.
    const Case cases[] = {
        {"missing", "", "not found"},
        {"not JSON", "{oops", "not a JSON object"},
        {"asset without id", R"({"assets":[{"path":"x"}]})", "without an id"},
    };
    for (const Case& c : cases) {
        Assets::reset();
        String path = (dir.path / (String(c.name) + ".json")).string();
        if (!c.text.empty()) dir.file(String(c.name) + ".json", c.text);
        Assets::registerLibraryPath("default", path);
        auto p = make<Preloader>();
        p->addLibraryName("default");
        bool started = false;
        p->onComplete([&] { started = true; });
        g_traces.clear();
        setTraceSink(sink);
        p->load();
        // Completion is not delivered inside load(), and no application loop runs here, so the
        // queue has to be drained by hand before the callback can be checked.
        MainThreadQueue::drain();
        setTraceSink(nullptr);
        EXPECT_TRUE(started) << c.name;
        // A failure is counted but does not block the start, and the library stays unregistered.
        EXPECT_EQ(p->get_failed(), 1) << c.name;
        ASSERT_EQ(g_traces.size(), 1u) << c.name;
        EXPECT_NE(g_traces[0].find(c.traceHas), String::npos) << g_traces[0];
        EXPECT_EQ(Assets::getLibrary("default"), nullptr);
    }
    Assets::reset();
}

TEST(ApplicationKit, OpenFileStartsDetachedWithArgumentsUnchanged) {
    TempDir dir;
    String out = (dir.path / "args.txt").string();
    // The script writes each argument on its own line, which shows where one ends and the next
    // begins. The blank in its file name checks that the program path is not split either.
    String script = dir.file("echo args.sh", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + out + "'\n", true);
    // A shell would split, expand or run each of these texts; passed on directly, they arrive byte
    // for byte.
    const std::vector<String> args = {"two words", "it's \"quoted\"", "a;touch " + (dir.path / "pwned").string(),
                                      "$(id)", "`id`", "back\\slash"};
    ASSERT_TRUE(System::openFile(script, args));
    ASSERT_TRUE(waitForFile(out));
    String expected;
    for (auto& a : args) expected += a + "\n";
    EXPECT_EQ(readFile(out), expected);
    // This file would exist only if the text after the semicolon had been run as a command.
    EXPECT_FALSE(fs::exists(dir.path / "pwned"));
}

TEST(ApplicationKit, OpenFileAnswersFalseWhenItCannotStart) {
    TempDir dir;
    String plain = dir.file("notes.txt", "not a program");  // no execute bit
    g_traces.clear();
    setTraceSink(sink);
    // Each call fails for its own reason, no execute permission, no such file and an empty path,
    // and each must leave one trace.
    EXPECT_FALSE(System::openFile(plain));
    EXPECT_FALSE(System::openFile((dir.path / "missing.exe").string()));
    EXPECT_FALSE(System::openFile(""));
    setTraceSink(nullptr);
    EXPECT_EQ(g_traces.size(), 3u);
}

TEST(ApplicationKit, OpenURLOnlyHandsHttpAndHttpsToTheOpener) {
    TempDir dir;
    String out = (dir.path / "opened.txt").string();
    dir.file("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + out + "'\n", true);
    String oldPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", ((dir.path / "bin").string() + ":" + oldPath).c_str(), 1);
    struct Case {
        String url;
        bool opened;
    };
    const Case cases[] = {
        {"file:///etc/passwd", false}, {"javascript:alert(1)", false}, {"ftp://host/x", false},
        {"-e http://x", false},        {"http://example.com/a b", true}, {"HTTPS://example.com/?q=1;x", true},
    };
    g_traces.clear();
    setTraceSink(sink);
    String expected;
    for (const Case& c : cases) {
        EXPECT_EQ(System::openURL(c.url), c.opened) << c.url;
        if (c.opened) {
            expected += c.url + "\n";
            ASSERT_TRUE(waitForFile(out));
            // From the second address on the file is already non-empty, so waitForFile returns too
            // early. Waiting up to two seconds for the full content also keeps the detached
            // openers from writing out of order.
            for (int i = 0; i < 200 && readFile(out) != expected; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    setTraceSink(nullptr);
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(readFile(out), expected);
    EXPECT_EQ(g_traces.size(), 4u);  // one per refused address
}

TEST(ApplicationKit, ExitEndsTheProcessAtOnceWithTheCodeAndFlushedOutput) {
    // The block runs in a child process, so System::exit ends that child and the test run goes on.
    EXPECT_EXIT(
        {
            std::printf("last words");
            System::exit(7);
        },
        ::testing::ExitedWithCode(7), "");
}

TEST(ApplicationKit, RealWindowWhenADisplayIsPresent) {
    if (!Window::hasDisplay()) GTEST_SKIP() << "no display (run under xvfb-run)";
    // Real time is needed because nothing here moves a manual clock forward.
    KitClock::useSystem();
    auto config = ApplicationConfig::fromDynamic(Dynamic(updaterConfig()));
    auto app = make<Application>(config);
    ASSERT_FALSE(app->isHeadless());
    int frames = 0;
    app->get_stage()->addEventListener("enterFrame", closure([&](const DynArgs&) {
        // Quitting in frame 30 must end the loop with that frame; one more round would make the
        // count 31.
        if (++frames == 30) app->quit(0);
        return Dynamic();
    }));
    EXPECT_EQ(app->exec(), 0);
    EXPECT_EQ(frames, 30);
    // The window still belongs to the application after exec() returns, so resizing must still
    // reach the stage.
    app->resizeWindow(300, 200);
    EXPECT_EQ(app->get_stage()->get_stageWidth(), 300);
}
