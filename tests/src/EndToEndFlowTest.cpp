// The whole program in this process: the start-up's document class on a headless
// application, a download server and the web service on loopback, clicks injected at
// window coordinates, and the ends of the process watched instead of taken.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <chrono>
#include <filesystem>
#include <regex>
#include <thread>
#include "EndToEndSupport.h"
#include "support/FixtureServer.h"
#include "UpdaterTestSupport.h"
#include "kit/app/Application.h"
#include "kit/display/KitClock.h"
#include "kit/display/MainThreadQueue.h"
#include "src/ApplicationMain.h"
#include "src/DocumentClass.h"
#include "src/FileHelper.h"
#include "src/PathConst.h"
#include "src/SwapJournal.h"
#include "ui/core/KivGlobals.h"

namespace fs = std::filesystem;

namespace {

const char* const kCode = "QNB-SECRET-7781";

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
        putFile("rORIDI.xml", e2e::descriptionText(kCode, domain, web ? web->base().c_str() : "http://127.0.0.1:9",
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

    bool finishPromptShown() { return main->_loadingView->_okBtn->get_y() == 158; }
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
        for (auto& l : traces->lines()) EXPECT_EQ(l.find(kCode), std::string::npos) << l;
    }
};

}  // namespace

TEST_F(EndToEndFlow, FullUpdateThroughTheWebServiceAndTheFinishPrompt) {
    web = std::make_unique<e2e::WebService>(kCode, "{\"result\":{\"Domain\":\"" + server.domain() + "\"}}");
    description("");
    startProgram();
    EXPECT_EQ(main->_loadingView->_loadInfoLabel->get_text(), "正在备份，请稍后！");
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
    EXPECT_EQ(main->_loadingView->_loadInfoLabel->get_text(), "更新完成！是否打开3D软件？");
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
    web = std::make_unique<e2e::WebService>(kCode, "{}");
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
        web = std::make_unique<e2e::WebService>(kCode, c.body, c.status);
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
    web = std::make_unique<e2e::WebService>(kCode, "{}", 500);
    putFile("assets/webConfig.xml", "<config><web Domain=");  // not XML
    description("");
    startProgram();
    ASSERT_TRUE(runUntil([&] { return traces->contains("加载本地配置文件失败, over!"); }));
    runUntil([] { return false; }, 300);
    EXPECT_FALSE(shown(main->_updateErrorView.get()));
    EXPECT_TRUE(exits.codes().empty());
    EXPECT_EQ(server.requests().size(), 0u);
}

TEST_F(EndToEndFlow, FailedDownloadShowsTheUpdateErrorOnceThenRetrySucceeds) {
    server.fail("/update/1.1.0/x86/newdir/n.txt", 404);
    description(server.domain().c_str());
    auto before = snapshot("Orvana");
    startProgram();
    ASSERT_TRUE(runUntil([&] { return shown(main->_updateErrorView.get()); }));
    runUntil([] { return false; }, 300);
    // Shown once, after every file settled; the client is as it was.
    EXPECT_EQ(main->_updateErrorView->get_numChildren(), 1);
    EXPECT_EQ(main->_updaterManager->_finishedCnt + main->_updaterManager->_errorCnt,
              main->_updaterManager->updaterCount());
    EXPECT_EQ(snapshot("Orvana"), before);
    e2e::savePicture(stage(), "e2e-update-error");
    server.fail("/update/1.1.0/x86/newdir/n.txt", 200);
    e2e::click(stage(), 140, 180);  // 重新更新
    EXPECT_FALSE(shown(main->_updateErrorView.get()));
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
    ASSERT_TRUE(runUntil([&] { return shown(main->_updateErrorView.get()); }));
    runUntil([] { return false; }, 200);
    putFile("Orvana/assets/ver.zpk", e2e::sampleReleaseList());
    putFile("Orvana/assets/ui.xml", "installed by other means");
    e2e::click(stage(), 140, 180);
    ASSERT_TRUE(runUntil([&] { return finishPromptShown(); }));
    EXPECT_EQ(getFile("Orvana/assets/ui.xml"), "installed by other means");
    EXPECT_EQ(getFile("Orvana/Orvana.exe"), e2e::clientScript("1.0.0"));
}

TEST_F(EndToEndFlow, MissingDescriptionOffersTheLoginClient) {
    startProgram();
    ASSERT_TRUE(runUntil([&] { return shown(main->_readIIMFILErrorView.get()); }));
    EXPECT_TRUE(traces->contains("load Fail : rORIDI.xml！" + fs::current_path().string() + "/rORIDI.xml"));
    EXPECT_EQ(main->_readIIMFILErrorView->_conformLabel->get_text(), "读取文件，请重新登录或者退出！");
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
        ASSERT_TRUE(runUntil([&] { return shown(main->_readIIMFILErrorView.get()); }));
        EXPECT_EQ(main->_curPathIndex, -1);
        EXPECT_FALSE(fileExists("Orvana1.0.0.zip"));
        pumpFor(20);
        app = nullptr;
    }
}

TEST_F(EndToEndFlow, LoginClientMissingLeavesTheProgressView) {
    fs::remove("../OrvanaLogin.exe");
    startProgram();
    ASSERT_TRUE(runUntil([&] { return shown(main->_readIIMFILErrorView.get()); }));
    e2e::click(stage(), 140, 180);
    EXPECT_TRUE(exits.codes().empty());
    EXPECT_FALSE(shown(main->_readIIMFILErrorView.get()));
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
    EXPECT_EQ(main->_loadingView->_loadInfoLabel->get_text(), "正在启动客户端，请稍后！");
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
    ASSERT_TRUE(runUntil([&] { return shown(main->_decodeErrorView.get()); }));
    EXPECT_EQ(main->_curPathIndex, PathConst::PATH_DECODE_INDEX);
    e2e::click(stage(), 140, 180);  // 重新解压
    ASSERT_TRUE(runUntil([&] { return shown(main->_decodeErrorView.get()); }));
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
    EXPECT_EQ(main->_loadingView->getPercent(), 0);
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

// ---- A run killed in the middle of its swap ----

// Runs only as the child of the test below: the flow in the working directory it was
// started in, killed with SIGKILL at the k-th rename inside the client folder.
TEST(EndToEndFlowChild, RunKilledDuringSwap) {
    const char* at = std::getenv("ORVANA_SWAP_KILL_AT");
    if (!at) GTEST_SKIP() << "runs as a child of the swap test";
    static int remaining = std::atoi(at);
    FileHelper::setFaultHook([](const String& op, const String& path) {
        if (op == "rename" && path.find("Orvana/") != String::npos && path.find(".zip") == String::npos &&
            --remaining == 0)
            raise(SIGKILL);
        return true;
    });
    Main::setExitHandler([](int) {});
    auto config = ApplicationConfig::fromDynamic(Dynamic(ApplicationMain::configuration()));
    config->headless = true;
    Ref<Application> app = make<Application>(config);
    ApplicationMain::start(app->get_stage());
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
        app->step();
        MainThreadQueue::waitUntil(KitClock::now() + 2);
    }
    std::_Exit(3);  // the kill never came
}

TEST_F(EndToEndFlow, RunKilledDuringTheSwapIsRepairedByTheNextRun) {
    auto oldFiles = snapshot("Orvana");
    for (int k : {1, 2, 4, 6, 8}) {
        SCOPED_TRACE(k);
        fs::remove_all("Orvana");
        fs::remove("Orvana1.0.0.zip");
        fs::remove("client-ran.txt");
        e2e::makeSampleClient();
        description(server.domain().c_str());
        std::string self = fs::read_symlink("/proc/self/exe").string();
        pid_t pid = fork();
        if (pid == 0) {
            setenv("ORVANA_SWAP_KILL_AT", std::to_string(k).c_str(), 1);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            execl(self.c_str(), self.c_str(), "--gtest_filter=EndToEndFlowChild.RunKilledDuringSwap", (char*)nullptr);
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        // The repair alone: every file old or every file new.
        EXPECT_TRUE(SwapJournal::recover());
        auto now = snapshot("Orvana");
        for (auto it = now.begin(); it != now.end();) {
            if (it->first.find("ver.zpk_temp") != std::string::npos) it = now.erase(it);
            else ++it;
        }
        bool allOld = now == oldFiles;
        bool allNew = now.count("newdir/n.txt") && !now.count("old.txt") &&
                      now["Orvana.exe"] == e2e::clientScript("1.1.0") &&
                      now["assets/ui.xml"] == "<ui version=\"1.1.0\"/>";
        EXPECT_TRUE(allOld || allNew);

        // The next run ends with the whole new client.
        traces.reset();
        traces = std::make_unique<e2e::TraceCapture>();
        startProgram();
        ASSERT_TRUE(runUntil([&] { return finishPromptShown(); })) << [&] {
            std::string all;
            for (auto& l : traces->lines()) all += l + "\n";
            return all;
        }();
        expectUpdatedClient();
        pumpFor(50);
        app = nullptr;
    }
}
