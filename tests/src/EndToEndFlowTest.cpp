// The whole program in this process: the start-up's document class on a headless
// application, a download server and the web service on loopback, clicks injected at
// window coordinates, and the ends of the process watched instead of taken.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <thread>
#include "EndToEndSupport.h"
#include "support/FixtureServer.h"
#include "UpdaterTestSupport.h"
#include "kit/app/Application.h"
#include "kit/utils/KitClock.h"
#include "kit/utils/MainThreadQueue.h"
#include "runtime/Trace.h"
#include "src/ApplicationMain.h"
#include "src/DocumentClass.h"
#include "src/FileHelper.h"
#include "src/PathConst.h"
#include "src/SwapJournal.h"
#include "ui/core/KivGlobals.h"
#include "zip/FZip.h"

namespace fs = std::filesystem;

namespace {

const char* const kEndToEndFlowCode = "QNB-SECRET-7781";

class EndToEndFlow : public ::testing::Test {
protected:
    WorkDir root;  // holds the login client; app/ is the working directory
    FixtureServer server;
    std::unique_ptr<e2e::WebService> web;
    e2e::ExitWatch exits;
    std::unique_ptr<e2e::TraceCapture> traces;
    Ref<Application> app;
    Main* main = nullptr;

    void SetUp() override {
        fs::create_directories(root.path() + "/app");
        fs::current_path(root.path() + "/app");
        e2e::copyProgramFiles(".");
        e2e::makeSampleClient();
        for (auto& [path, body] : e2e::sampleRelease()) server.put(path, body);
        putFile("../OrvanaLogin.exe", "#!/bin/sh\necho login > login-ran.txt\n");
        fs::permissions("../OrvanaLogin.exe", fs::perms::owner_all);
        traces = std::make_unique<e2e::TraceCapture>();
    }

    void TearDown() override {
        // Jobs still running post to the queue: let them land before the app goes.
        pumpFor(100);
        if (app) {
            WeakRef<Main> alive(main);
            // The UI framework keeps the first stage its components reached for good.
            bool keptByFramework = KivGlobals::get_stage() == app->get_stage();
            app = nullptr;
            pumpFor(20);
            // Nothing else keeps the flow controller once its window is gone (a leaked
            // one would go on reacting to the frames of later runs).
            if (!keptByFramework) {
                EXPECT_TRUE(alive.expired());
            }
        }
        traces.reset();
    }

    void description(const char* domain, const std::string& minVer = "1.0.0", const std::string& openVer = "1.1.0") {
        putFile("rORIDI.xml", e2e::descriptionText(kEndToEndFlowCode, domain, web ? web->base().c_str() : "http://127.0.0.1:9",
                                                   minVer, openVer));
    }

    void startProgram() {
        auto config = ApplicationConfig::fromDynamic(Dynamic(ApplicationMain::configuration()));
        config->headless = true;
        app = make<Application>(config);
        ApplicationMain::start(app->get_stage());
        auto* holder = dynamic_cast<DisplayObjectContainer*>(app->get_stage()->getChildAt(0));
        ASSERT_NE(holder, nullptr);
        main = dynamic_cast<Main*>(holder->getChildAt(0));
        ASSERT_NE(main, nullptr);
    }

    Stage* stage() { return app->get_stage(); }

    bool runUntil(const std::function<bool()>& done, int timeoutMs = 20000) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < until) {
            app->step();
            if (done()) return true;
            MainThreadQueue::waitUntil(KitClock::now() + 2);
        }
        return false;
    }

    // The window's parts, reached by their field names.
    UpdateProgressView* loadingView() { return e2e::part<UpdateProgressView>(main, "_loadingView"); }
    TextField* infoLabel() { return e2e::part<TextField>(loadingView(), "_loadInfoLabel"); }
    ErrorView* errorView(const char* field) { return e2e::part<ErrorView>(main, field); }

    bool finishPromptShown() { return e2e::part<SimpleButton>(loadingView(), "_okBtn")->get_y() == 158; }
    bool shown(ErrorView* v) { return v && v->get_parent() == main; }

    std::vector<double> percents() {
        std::vector<double> out;
        for (auto& l : traces->lines()) {
            auto at = l.find("src/UpdateProgressView:290: percent: ");
            if (at != std::string::npos) out.push_back(std::stod(l.substr(at + 37)));
        }
        return out;
    }

    bool waitForFile(const std::string& path) {
        for (int i = 0; i < 300; ++i) {
            if (fs::exists(path) && fs::file_size(path) > 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    int fileRequests() {
        int n = 0;
        for (auto& r : server.requests())
            if (r.find("/assets/ver.zpk") == std::string::npos) ++n;
        return n;
    }

    void expectUpdatedClient() {
        EXPECT_EQ(getFile("Orvana/Orvana.exe"), e2e::clientScript("1.1.0"));
        EXPECT_EQ(getFile("Orvana/assets/ui.xml"), "<ui version=\"1.1.0\"/>");
        EXPECT_EQ(getFile("Orvana/newdir/n.txt"), "a new file in a new folder");
        EXPECT_FALSE(fileExists("Orvana/old.txt"));
        EXPECT_EQ(getFile("Orvana/keep.txt"), "unchanged in 1.1.0");
        EXPECT_EQ(getFile("Orvana/assets/ver.zpk"), e2e::sampleReleaseList());
    }

    void expectNoSecretInTraces() {
        for (auto& l : traces->lines()) EXPECT_EQ(l.find(kEndToEndFlowCode), std::string::npos) << l;
    }
};

}  // namespace

TEST_F(EndToEndFlow, FullUpdateThroughTheWebServiceAndTheFinishPrompt) {
    web = std::make_unique<e2e::WebService>(kEndToEndFlowCode, "{\"result\":{\"Domain\":\"" + server.domain() + "\"}}");
    description("");
    startProgram();
    EXPECT_EQ(infoLabel()->get_text(), "正在备份，请稍后！");
    ASSERT_TRUE(runUntil([&] { return finishPromptShown(); }));

    EXPECT_EQ(web->accepted(), 1);
    EXPECT_EQ(web->lastPath(), "/params/1.1.0");
    EXPECT_TRUE(traces->contains("[LoadWebConfigNet : _domainUrl] : " + server.domain()));
    EXPECT_TRUE(traces->contains("LoadWebConfigNet success."));
    EXPECT_TRUE(traces->contains("[_quenbyShareValue] : "));
    EXPECT_TRUE(fileExists("Orvana1.0.0.zip"));
    // The backup's progress for six files, then the downloads; never backwards.
    std::vector<double> p = percents();
    std::vector<double> backup(p.begin(), p.begin() + std::min<size_t>(8, p.size()));
    EXPECT_EQ(backup, (std::vector<double>{8, 16, 24, 32, 40, 48, 49, 50}));
    for (size_t i = 1; i < p.size(); ++i) EXPECT_LE(p[i - 1], p[i]) << i;
    EXPECT_EQ(p.back(), 100);
    // The list with a unique query, then three files without one.
    auto requests = server.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_TRUE(std::regex_match(requests[0], std::regex(R"(/update/1\.1\.0/x86/assets/ver\.zpk\?param=\d{13})")))
        << requests[0];
    EXPECT_EQ(fileRequests(), 3);
    for (auto& r : requests) EXPECT_TRUE(r.find('?') == std::string::npos || r.find("ver.zpk") != std::string::npos);
    expectUpdatedClient();

    // The finish prompt at 400 × 200.
    EXPECT_EQ(stage()->get_stageHeight(), 200);
    EXPECT_EQ(infoLabel()->get_text(), "更新完成！是否打开3D软件？");
    e2e::savePicture(stage(), "e2e-finish-prompt");
    EXPECT_EQ(e2e::pixel(stage(), 236, 162), 0x1790FFu);
    EXPECT_TRUE(exits.codes().empty());
    EXPECT_TRUE(fileExists("rORIDI.xml"));
    e2e::click(stage(), 266, 174);
    ASSERT_EQ(exits.codes(), std::vector<int>{0});
    EXPECT_FALSE(fileExists("rORIDI.xml"));
    EXPECT_TRUE(fileExists("Orvana/rORIDI.xml"));
    ASSERT_TRUE(waitForFile("client-ran.txt"));
    EXPECT_EQ(getFile("client-ran.txt"), "ran 1.1.0\n");
    expectNoSecretInTraces();
}

TEST_F(EndToEndFlow, DomainInTheDescriptionSkipsTheWebService) {
    web = std::make_unique<e2e::WebService>(kEndToEndFlowCode, "{}");
    description(server.domain().c_str());
    startProgram();
    ASSERT_TRUE(runUntil([&] { return finishPromptShown(); }));
    EXPECT_EQ(web->requests(), 0);
    expectUpdatedClient();
}

TEST_F(EndToEndFlow, WebServiceFailuresFallBackToTheLocalConfiguration) {
    struct Case {
        int status;
        std::string body;
        const char* trace;
    } cases[] = {
        {500, "{}", "[Error]LoadWebConfigNet fail 从服务器加载配置文件失败"},
        {200, "not json", "[Error]LoadWebConfigNet exception, load from local now!"},
        {200, "{\"result\":{\"Domain\":\"\"}}", "[Error]LoadWebConfigNet exception, load from local now!"},
        {200, "{\"result\":{}}", "[Error]LoadWebConfigNet exception, load from local now!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        traces.reset();
        traces = std::make_unique<e2e::TraceCapture>();
        web = std::make_unique<e2e::WebService>(kEndToEndFlowCode, c.body, c.status);
        putFile("assets/webConfig.xml", "<config><web Domain=\"" + server.domain() + "\"/></config>");
        description("");
        startProgram();
        ASSERT_TRUE(runUntil([&] { return finishPromptShown(); }));
        EXPECT_TRUE(traces->contains(c.trace));
        EXPECT_TRUE(traces->contains("[info]loadWebConfigLocal read local loadWebConfig 读取本地webconfig文件"));
        EXPECT_EQ(traces->count("VersionLoader::start"), 1);  // one check only
        expectUpdatedClient();
        // Back to 1.0.0 for the next case.
        pumpFor(50);
        app = nullptr;
        fs::remove_all("Orvana");
        fs::remove("Orvana1.0.0.zip");
        e2e::makeSampleClient();
        web.reset();
    }
}

TEST_F(EndToEndFlow, UnreadableLocalConfigurationStallsWithoutAView) {
    web = std::make_unique<e2e::WebService>(kEndToEndFlowCode, "{}", 500);
    putFile("assets/webConfig.xml", "<config><web Domain=");  // not XML
    description("");
    startProgram();
    ASSERT_TRUE(runUntil([&] { return traces->contains("加载本地配置文件失败, over!"); }));
    runUntil([] { return false; }, 300);
    EXPECT_FALSE(shown(errorView("_updateErrorView")));
    EXPECT_TRUE(exits.codes().empty());
    EXPECT_EQ(server.requests().size(), 0u);
}

TEST_F(EndToEndFlow, FailedDownloadShowsTheUpdateErrorOnceThenRetrySucceeds) {
    server.fail("/update/1.1.0/x86/newdir/n.txt", 404);
    description(server.domain().c_str());
    auto before = snapshot("Orvana");
    startProgram();
    ASSERT_TRUE(runUntil([&] { return shown(errorView("_updateErrorView")); }));
    runUntil([] { return false; }, 300);
    // Shown once, after every file settled; the client is as it was.
    EXPECT_EQ(errorView("_updateErrorView")->get_numChildren(), 1);
    auto* manager = e2e::part<UpdateManager>(main, "_updaterManager");
    EXPECT_EQ(manager->getField("_finishedCnt").toInt() + manager->getField("_errorCnt").toInt(),
              manager->updaterCount());
    EXPECT_EQ(snapshot("Orvana"), before);
    e2e::savePicture(stage(), "e2e-update-error");
    server.fail("/update/1.1.0/x86/newdir/n.txt", 200);
    e2e::click(stage(), 140, 180);  // 重新更新
    EXPECT_FALSE(shown(errorView("_updateErrorView")));
    ASSERT_TRUE(runUntil([&] { return finishPromptShown(); }));
    expectUpdatedClient();
    for (auto& e : fs::recursive_directory_iterator("Orvana")) {
        std::string name = e.path().string();
        EXPECT_EQ(name.find("_temp"), std::string::npos) << name;
        EXPECT_EQ(name.find("_old"), std::string::npos) << name;
    }
}

TEST_F(EndToEndFlow, RetryThatFindsNothingToDoSwapsNoLeftovers) {
    // The first check fails in one download; meanwhile the installation reaches 1.1.0 by
    // other means, so the retry's check finds nothing to update.
    server.fail("/update/1.1.0/x86/newdir/n.txt", 404);
    description(server.domain().c_str());
    startProgram();
    ASSERT_TRUE(runUntil([&] { return shown(errorView("_updateErrorView")); }));
    runUntil([] { return false; }, 200);
    putFile("Orvana/assets/ver.zpk", e2e::sampleReleaseList());
    putFile("Orvana/assets/ui.xml", "installed by other means");
    e2e::click(stage(), 140, 180);
    ASSERT_TRUE(runUntil([&] { return finishPromptShown(); }));
    EXPECT_EQ(getFile("Orvana/assets/ui.xml"), "installed by other means");
    EXPECT_EQ(getFile("Orvana/Orvana.exe"), e2e::clientScript("1.0.0"));
}

TEST_F(EndToEndFlow, AnotherRunOnTheFolderMakesThisOneChangeNothingAndQuit) {
    description(server.domain().c_str());
    int other = holdUpdateLockInChild();
    ASSERT_GT(other, 0);
    auto before = snapshot(".");
    startProgram();
    ASSERT_TRUE(runUntil([&] { return !exits.codes().empty(); }, 15000));
    EXPECT_EQ(exits.codes(), std::vector<int>{Main::EXIT_REFUSED});
    EXPECT_EQ(infoLabel()->get_text(), Main::UPDATE_RUNNING_TEXT);
    EXPECT_TRUE(traces->contains("[Error] another update of this client folder is already running (" +
                                 fs::current_path().string() + "/OrvanaUpdate.lock is locked)"));
    e2e::savePicture(stage(), "e2e-update-running");
    // Nothing read, asked for or written: no backup, no list, no view over the window.
    EXPECT_FALSE(traces->contains("[_domainUrl]"));
    EXPECT_FALSE(traces->contains("VersionLoader::start"));
    EXPECT_EQ(server.requests().size(), 0u);
    EXPECT_EQ(snapshot("."), before);
    EXPECT_EQ(main->get_numChildren(), 1);
    endChild(other);
}

TEST_F(EndToEndFlow, ListFolderLeadingOutOfTheClientRefusesTheUpdate) {
    // The installed list's own folder is a link out of the client folder: the server's list
    // would be staged there. Refused like a "../" path; nothing is written on either side.
    fs::create_directories("../outside");
    fs::rename("Orvana/assets", "../outside/assets");
    fs::create_directory_symlink("../../outside/assets", "Orvana/assets");
    description(server.domain().c_str());
    auto outside = snapshot("../outside");
    auto client = snapshot("Orvana");
    startProgram();
    ASSERT_TRUE(runUntil([&] { return shown(errorView("_updateErrorView")); }));
    runUntil([] { return false; }, 200);
    EXPECT_TRUE(traces->contains("[Error] entry path leaves the client folder: assets/ver.zpk"));
    EXPECT_EQ(server.requests().size(), 0u);
    EXPECT_EQ(snapshot("../outside"), outside);
    EXPECT_EQ(snapshot("Orvana"), client);
    EXPECT_TRUE(fs::is_symlink("Orvana/assets"));
}

TEST_F(EndToEndFlow, MissingDescriptionOffersTheLoginClient) {
    startProgram();
    ASSERT_TRUE(runUntil([&] { return shown(errorView("_readIIMFILErrorView")); }));
    EXPECT_TRUE(traces->contains("load Fail : rORIDI.xml！" + fs::current_path().string() + "/rORIDI.xml"));
    EXPECT_EQ(errorView("_readIIMFILErrorView")->get_conformLabel()->get_text(), "读取文件，请重新登录或者退出！");
    e2e::savePicture(stage(), "e2e-read-error");
    e2e::click(stage(), 140, 180);  // 重新登录
    EXPECT_EQ(exits.codes(), std::vector<int>{0});
    ASSERT_TRUE(waitForFile("login-ran.txt"));
}

TEST_F(EndToEndFlow, MalformedDescriptionsShowTheReadError) {
    struct Case {
        const char* text;
    } cases[] = {{"<rORIDI><config code=\"x\"/><min ver=\"1\"/>"},
                 {"<rORIDI><config/><min ver=\"1.0.0\"/></rORIDI>"},
                 {"not xml at all"},
                 {""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        putFile("rORIDI.xml", c.text);
        startProgram();
        ASSERT_TRUE(runUntil([&] { return shown(errorView("_readIIMFILErrorView")); }));
        EXPECT_EQ(main->getField("_curPathIndex").toInt(), -1);
        EXPECT_FALSE(fileExists("Orvana1.0.0.zip"));
        pumpFor(20);
        app = nullptr;
    }
}

TEST_F(EndToEndFlow, LoginClientMissingLeavesTheProgressView) {
    fs::remove("../OrvanaLogin.exe");
    startProgram();
    ASSERT_TRUE(runUntil([&] { return shown(errorView("_readIIMFILErrorView")); }));
    e2e::click(stage(), 140, 180);
    EXPECT_TRUE(exits.codes().empty());
    EXPECT_FALSE(shown(errorView("_readIIMFILErrorView")));
    EXPECT_TRUE(traces->contains("open Fail: OrvanaLogin no exist : ../OrvanaLogin.exe"));
    e2e::click(stage(), 346, 248);  // 取 消
    EXPECT_EQ(exits.codes(), std::vector<int>{0});
}

TEST_F(EndToEndFlow, EqualListsDownloadNothingAndShowTheFinishPrompt) {
    putFile("Orvana/assets/ver.zpk", e2e::sampleReleaseList());
    description(server.domain().c_str());
    startProgram();
    ASSERT_TRUE(runUntil([&] { return finishPromptShown(); }));
    EXPECT_EQ(fileRequests(), 0);
    EXPECT_EQ(percents().back(), 50);  // the bar keeps the backup's last value
    EXPECT_EQ(getFile("Orvana/Orvana.exe"), e2e::clientScript("1.0.0"));
}

TEST_F(EndToEndFlow, RestoreUnpacksTheArchiveAndStartsTheClientASecondLater) {
    // An archive of the wanted version: the client at 1.0.0 as it is now.
    description(server.domain().c_str(), "1.0.0", "1.0.0");
    std::vector<std::pair<std::string, Bytes>> entries;
    for (auto& [path, body] : snapshot("Orvana")) entries.push_back({"Orvana/" + path, body});
    putFile("Orvana1.0.0.zip", zipOf(entries));
    putFile("Orvana/Orvana.exe", "damaged");
    startProgram();
    double decodedAt = 0;
    ASSERT_TRUE(runUntil([&] {
        if (!decodedAt && traces->contains("end decodeAndRun")) decodedAt = KitClock::now();
        return !exits.codes().empty();
    }));
    double launchedAfter = KitClock::now() - decodedAt;
    EXPECT_GE(launchedAfter, 950);
    EXPECT_LE(launchedAfter, 2000);
    EXPECT_EQ(exits.codes(), std::vector<int>{0});
    EXPECT_TRUE(traces->contains("decodeAndRun runExe: Orvana/Orvana.exe"));
    std::vector<double> p = percents();
    auto has = [&](auto pred) { return std::any_of(p.begin(), p.end(), pred); };
    EXPECT_TRUE(has([](double v) { return v >= 50 && v < 80; }));   // 解压
    EXPECT_TRUE(has([](double v) { return v >= 80 && v < 100; }));  // 替换
    EXPECT_EQ(p.back(), 100);
    EXPECT_EQ(infoLabel()->get_text(), "正在启动客户端，请稍后！");
    EXPECT_EQ(server.requests().size(), 0u);
    EXPECT_TRUE(fileExists("Orvana/rORIDI.xml"));
    EXPECT_EQ(getFile("Orvana/Orvana.exe"), e2e::clientScript("1.0.0"));
    ASSERT_TRUE(waitForFile("client-ran.txt"));
    EXPECT_EQ(getFile("client-ran.txt"), "ran 1.0.0\n");
}

TEST_F(EndToEndFlow, DamagedArchiveShowsTheDecodeErrorAndRetries) {
    description(server.domain().c_str(), "1.0.0", "1.0.0");
    putFile("Orvana1.0.0.zip", "");
    startProgram();
    ASSERT_TRUE(runUntil([&] { return shown(errorView("_decodeErrorView")); }));
    EXPECT_EQ(main->getField("_curPathIndex").toInt(), PathConst::PATH_DECODE_INDEX);
    e2e::click(stage(), 140, 180);  // 重新解压
    ASSERT_TRUE(runUntil([&] { return shown(errorView("_decodeErrorView")); }));
    EXPECT_EQ(traces->count("end decodeAndRun"), 2);
    e2e::click(stage(), 260, 180);  // 退出
    EXPECT_EQ(exits.codes(), std::vector<int>{0});
}

TEST_F(EndToEndFlow, OperationsReachedByName) {
    description(server.domain().c_str());
    startProgram();
    Dynamic m(static_cast<Object*>(main));
    // Before a path is chosen setProgress changes nothing.
    m.callMethod("setProgress", {Dynamic(1), Dynamic(50.0)});
    EXPECT_EQ(loadingView()->getPercent(), 0);
    struct Case {
        int path, step;
        double percent;
        int want;
    } cases[] = {{1, 1, 50, 60}, {0, 1, 7, 100}, {0, 0, 7, 50}, {1, 0, 99, 20}, {3, 1, 50, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(m.callMethod("getProgressValue", {Dynamic(c.path), Dynamic(c.step), Dynamic(c.percent)}).toInt(),
                  c.want);
    EXPECT_TRUE(traces->contains("[Attenton]no support pathIndex: 3"));
    // No old updater: no batch file.
    m.callMethod("uesCmdDeletOldUpdate", {});
    EXPECT_FALSE(fileExists("unityIRs.bat"));
    putFile("OrvanaUpdate.exe_old", "old");
    m.callMethod("uesCmdDeletOldUpdate", {});
    EXPECT_EQ(getFile("unityIRs.bat"),
              "@echo off\r\n set delFilePath=%~dp0\r\n set delFileName=OrvanaUpdate.exe_old\r\n choice /t 5 /d y /n "
              ">nul\r\n del /q %delFilePath%%delFileName%\r\n");
    EXPECT_TRUE(fileExists("OrvanaUpdate.exe_old"));  // running a batch file needs Windows
    // restart moves the description even when the client cannot start.
    fs::permissions("Orvana/Orvana.exe", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(m.callMethod("restart", {}).toBool());
    EXPECT_TRUE(fileExists("Orvana/rORIDI.xml"));
    EXPECT_TRUE(exits.codes().empty());
}

// ---- Runs killed at any moment ----

namespace {

// A step of a run as the kill-point test counts it: a file operation's fault check ("op
// path") or a trace line, with its digits taken out (process ids, counters and line
// numbers differ between runs; the order of a text's occurrences does not).
std::string stepText(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c < '0' || c > '9') out += c == '\t' || c == '\n' ? ' ' : c;
    return out;
}

// The child's step counting: each step is appended to the log; the chosen one kills.
struct StepCounter {
    std::mutex lock;
    int log = -1;
    std::string killText;
    int killAt = 0;  // occurrence of killText; 0: no kill
    std::map<std::string, int> seen;
    void dieHere(const std::string& text) {
        std::string line = "killed at\t" + text + "\n";
        if (::write(log, line.data(), line.size()) < 0) std::_Exit(5);
        raise(SIGKILL);
    }
    void step(const std::string& raw) {
        std::string text = stepText(raw);
        std::lock_guard<std::mutex> g(lock);
        std::string line = text + "\n";
        if (log >= 0 && ::write(log, line.data(), line.size()) < 0) std::_Exit(5);
        if (killAt > 0 && text == killText && ++seen[text] == killAt) dieHere(text);
    }
};
StepCounter g_steps;

}  // namespace

// Runs only as the child of the kill-point test below: the whole flow in the working
// directory it was started in. ORVANA_STEP_LOG names the file that receives every step;
// ORVANA_KILL_STEP ("<step text>\t<occurrence>") has the run killed with SIGKILL at that
// step, or at its finish prompt when it never comes. Without it the run ends at the finish
// prompt with 0, at an error view with 4, and with 3 when it gets to neither.
TEST(EndToEndFlowChild, Run) {
    const char* log = std::getenv("ORVANA_STEP_LOG");
    if (!log) GTEST_SKIP() << "runs as a child of the kill-point test";
    g_steps.log = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (const char* kill = std::getenv("ORVANA_KILL_STEP")) {
        std::string k = kill;
        g_steps.killText = k.substr(0, k.rfind('\t'));
        g_steps.killAt = std::atoi(k.substr(k.rfind('\t') + 1).c_str());
    }
    FileHelper::setFaultHook([](const String& op, const String& path) {
        g_steps.step(op + " " + path);
        return true;
    });
    setTraceSink([](const String& line) { g_steps.step(line); });
    Main::setExitHandler([](int) {});
    auto config = ApplicationConfig::fromDynamic(Dynamic(ApplicationMain::configuration()));
    config->headless = true;
    Ref<Application> app = make<Application>(config);
    ApplicationMain::start(app->get_stage());
    auto* holder = dynamic_cast<DisplayObjectContainer*>(app->get_stage()->getChildAt(0));
    Main* main = holder ? dynamic_cast<Main*>(holder->getChildAt(0)) : nullptr;
    if (!main) std::_Exit(6);
    auto shown = [&](ErrorView* v) { return v && v->get_parent() == main; };
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
        app->step();
        if (e2e::part<SimpleButton>(e2e::part<Object>(main, "_loadingView"), "_okBtn")->get_y() == 158) {
            if (g_steps.killAt > 0) {
                std::lock_guard<std::mutex> g(g_steps.lock);
                g_steps.dieHere("the finish prompt");
            }
            std::_Exit(0);
        }
        if (shown(e2e::part<ErrorView>(main, "_backupErrorView")) || shown(e2e::part<ErrorView>(main, "_updateErrorView")))
            std::_Exit(4);
        MainThreadQueue::waitUntil(KitClock::now() + 2);
    }
    std::_Exit(3);
}

namespace {

// Where in a run a step lies, by the markers that open each phase.
std::vector<std::string> phasesOf(const std::vector<std::string>& steps) {
    std::vector<std::string> out;
    std::string phase = "start";
    bool journalWritten = false;
    for (auto& s : steps) {
        if (phase == "start" && s.find("write ./.Orvana...zip.tmp-") == 0) phase = "backup";
        else if (s.find("VersionLoader::start") != std::string::npos) phase = "version check";
        else if (phase == "version check" && s.find("write Orvana/") == 0 && s.find("ver.zpk") == std::string::npos)
            phase = "download";
        else if (s.find("----Begin replaceAndClear----") != std::string::npos) phase = "swap before the journal";
        else if (phase == "swap before the journal" && s == "rename OrvanaUpdate.swap" && !journalWritten) {
            journalWritten = true;
            out.push_back(phase);  // the kill before this rename leaves the journal's temporary
            phase = "swap after the journal";
            continue;
        } else if (phase == "swap after the journal" && s == "delete OrvanaUpdate.swap") {
            out.push_back(phase);
            phase = "finish prompt";
            continue;
        }
        out.push_back(phase);
    }
    return out;
}

// The files of a backup archive by their path in the client folder.
std::map<std::string, Bytes> archived(const std::string& path) {
    Ref<FZip> zip = make<FZip>();
    zip->loadBytes(ByteArray::fromString(getFile(path)).get());
    std::map<std::string, Bytes> files;
    for (int i = 0; i < zip->getFileCount(); ++i) {
        Ref<FZipFile> f = zip->getFileAt(i);
        Ref<ByteArray> c = f->get_content();
        files[f->get_filename().substr(7)] = Bytes(reinterpret_cast<const char*>(c->data()), c->size());
    }
    return files;
}

std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> out;
    std::istringstream in(getFile(path));
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// Every entry below root, folders with a trailing "/", links marked; nothing followed.
std::set<std::string> entriesBelow(const std::string& root) {
    std::set<std::string> out;
    for (auto& e : fs::recursive_directory_iterator(root)) {
        std::string p = fs::relative(e.path(), root).string();
        out.insert(e.is_symlink() ? p + "@" : e.is_directory() ? p + "/" : p);
    }
    return out;
}

}  // namespace

// Kill moments drawn over the whole run: a reference run lists its steps (file operations
// and trace lines, on every thread) and their phases; every phase gets a kill at a step that
// matters (mid-backup with the archive's temporary half written, the server list staged, a
// download staged, just before the journal takes its name, a rename after it), and further
// kills fall on steps drawn uniformly from the whole run. After each kill a new run starts in
// the same folder, as a user would start it again; it must end at the finish prompt with the
// client exactly at the new version, the one backup archive holding exactly the old one,
// and nothing else left behind: no temporary, staged or previous copy, no journal.
TEST_F(EndToEndFlow, RunKilledAtAnyMomentIsWholeAfterTheNextRun) {
    description(server.domain().c_str());
    const auto oldFiles = snapshot("Orvana");
    auto namesHere = [] {
        std::set<std::string> names;
        for (auto& e : fs::directory_iterator(".")) names.insert(e.path().filename().string());
        return names;
    };
    const std::set<std::string> topLevel = namesHere();
    std::string self = fs::read_symlink("/proc/self/exe").string();
    auto runChild = [&](const std::string& killStep, const std::string& log) {
        fs::remove(log);
        pid_t pid = fork();
        if (pid == 0) {
            setenv("ORVANA_STEP_LOG", log.c_str(), 1);
            if (!killStep.empty()) setenv("ORVANA_KILL_STEP", killStep.c_str(), 1);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execl(self.c_str(), self.c_str(), "--gtest_filter=EndToEndFlowChild.Run", (char*)nullptr);
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return status;
    };
    auto reset = [&] {
        fs::remove_all("Orvana");
        for (auto& name : namesHere())
            if (!topLevel.count(name)) fs::remove_all(name);
        e2e::makeSampleClient();
    };
    std::string logs = root.path() + "/steps";

    // The reference run, to the finish prompt.
    int status = runChild("", logs);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    auto newFiles = snapshot("Orvana");
    ASSERT_EQ(newFiles["assets/ver.zpk"], e2e::sampleReleaseList());
    const std::set<std::string> newEntries = entriesBelow("Orvana");
    std::vector<std::string> steps = readLines(logs);
    std::vector<std::string> phases = phasesOf(steps);
    // Each step as "<text>\t<occurrence>", which finds it again in another run.
    std::vector<std::string> points;
    std::map<std::string, int> seen;
    for (auto& s : steps) points.push_back(s + "\t" + std::to_string(++seen[s]));

    std::vector<size_t> chosen;
    auto firstWhere = [&](const std::function<bool(size_t)>& pred) {
        for (size_t i = 0; i < steps.size(); ++i)
            if (pred(i)) return i;
        ADD_FAILURE() << "no such step in the reference run";
        return size_t(0);
    };
    chosen.push_back(0);
    chosen.push_back(firstWhere([&](size_t i) {  // two entries of the archive written
        return steps[i].rfind("write ./.Orvana", 0) == 0 && points[i] == steps[i] + "\t3";
    }));
    chosen.push_back(firstWhere([&](size_t i) { return steps[i] == "write Orvana/assets/ver.zpk_temp"; }));
    chosen.push_back(firstWhere([&](size_t i) { return phases[i] == "download" && steps[i].find("_temp") != std::string::npos; }));
    chosen.push_back(firstWhere([&](size_t i) { return steps[i] == "rename OrvanaUpdate.swap"; }));
    chosen.push_back(firstWhere([&](size_t i) { return phases[i] == "swap after the journal" && steps[i].find("rename Orvana/") == 0; }));
    std::mt19937 draw(std::getenv("ORVANA_KILL_SEED") ? unsigned(std::atoi(std::getenv("ORVANA_KILL_SEED"))) : 20261218u);
    const int kDrawn = 18;
    for (int i = 0; i < kDrawn; ++i) chosen.push_back(std::uniform_int_distribution<size_t>(0, steps.size() - 1)(draw));
    std::vector<std::string> kills;
    for (size_t i : chosen) kills.push_back(points[i]);
    kills.push_back("the finish prompt\t1");  // no step has this text: the run dies at its prompt

    std::map<std::string, int> killedIn;
    for (const std::string& kill : kills) {
        SCOPED_TRACE(kill);
        reset();
        status = runChild(kill, logs);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        std::vector<std::string> killed = readLines(logs);
        ASSERT_FALSE(killed.empty());
        ASSERT_EQ(killed.back().rfind("killed at\t", 0), 0u) << killed.back();
        killed.pop_back();
        killedIn[killed.empty() ? "start" : phasesOf(killed).back()] += 1;

        // The next run, to its finish prompt.
        status = runChild("", logs + "-rerun");
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        EXPECT_EQ(snapshot("Orvana"), newFiles);
        EXPECT_EQ(entriesBelow("Orvana"), newEntries);
        // The backup made before the swap holds the old client whole; a run that found the
        // new version installed backed that up too.
        std::set<std::string> added;
        for (auto& name : namesHere())
            if (!topLevel.count(name)) added.insert(name);
        bool newBackup = added.count("Orvana1.1.0.zip");
        std::set<std::string> expected{"Orvana1.0.0.zip", "OrvanaUpdate.lock"};
        if (newBackup) expected.insert("Orvana1.1.0.zip");
        EXPECT_EQ(added, expected);
        for (auto& e : entriesBelow("."))
            for (const char* stray : {".tmp-", "_temp", "_old", "OrvanaUpdate.swap"})
                EXPECT_EQ(e.find(stray), std::string::npos) << e;
        EXPECT_EQ(archived("Orvana1.0.0.zip"), oldFiles);
        if (newBackup) {
            EXPECT_EQ(archived("Orvana1.1.0.zip"), newFiles);
        }
    }
    std::string report;
    for (auto& [phase, n] : killedIn) report += phase + ": " + std::to_string(n) + "  ";
    std::printf("kill points by phase: %s(%zu kills, %zu steps in the reference run)\n", report.c_str(), kills.size(),
                steps.size());
    for (const char* phase : {"start", "backup", "version check", "download", "swap before the journal",
                              "swap after the journal", "finish prompt"})
        EXPECT_GT(killedIn[phase], 0) << phase;
}
