/*
 * Runs backups of a small client folder in a work directory and checks what reaches the callbacks
 * and the disk. Each test lays out files, starts a manager through runBackup and reads the Outcome
 * that the callbacks filled in. Progress passes through the main-thread queue, so it shows up only
 * while that queue is pumped. The callbacks hold references into the Outcome, which has to outlive
 * the backup.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>

#include "UpdaterTestSupport.h"
#include "kit/utils/MainThreadQueue.h"
#include "runtime/Function.h"
#include "src/BackupsManager.h"
#include "src/FileHelper.h"
#include "zip/FZip.h"

namespace {

struct Outcome {
    std::vector<int> progress;  // as applied on the main thread, in order
    int succ = 0, fail = 0;
    bool progressBeforeOutcome = true;
};

// Starts a backup whose progress callback hands each value to the main thread.
void runBackup(BackupsManager* m, Outcome& o, bool wait = true) {
    auto onOutcome = [&o](int& counter) { return closure([&o, &counter](const DynArgs&) { ++counter; return Dynamic(); }); };
    Ref<Function> progress = closure([&o](const DynArgs& a) {
        int v = a.empty() ? -1 : a[0].toInt();
        // v is copied because the arguments may be gone by the time the posted task runs.
        MainThreadQueue::post([&o, v] {
            if (o.succ + o.fail) o.progressBeforeOutcome = false;
            o.progress.push_back(v);
        });
        return Dynamic();
    });
    m->start(onOutcome(o.succ), onOutcome(o.fail), progress);
    if (wait) {
        EXPECT_TRUE(pumpUntil([&] { return o.succ + o.fail > 0; }));
    }
    // Pumping goes on after the outcome so that a second outcome or a late progress value still
    // lands in o and fails the checks.
    pumpFor(30);
}

// Takes the whole attribute text and not just the version, so an empty string gives a list with no
// ver attribute at all.
void installClient(const std::string& ver) {
    putFile("Orvana/Orvana.exe", pattern(20000, 1));
    putFile("Orvana/a.txt", "a");
    putFile("Orvana/assets/ui.xml", "<ui/>");
    putFile("Orvana/assets/deep/b.bin", pattern(3000, 2));
    putFile("Orvana/c.json", "{}");
    putFile("Orvana/assets/ver.zpk", "<files " + ver + "><f path=\"a.txt\" ver=\"1\"/></files>");
}

TEST(BackupsManager, PacksTheClientWithProgressThenSucceeds) {
    WorkDir dir;
    installClient("ver=\"2.3.1\"");
    auto before = snapshot("Orvana");
    Ref<BackupsManager> m = make<BackupsManager>();
    Outcome o;
    runBackup(m.get(), o);
    EXPECT_EQ(o.succ, 1);
    EXPECT_EQ(o.fail, 0);
    // Six files advance the value by 8 each, 6 * 8 = 48, and then 49 and 50 follow; adding a file
    // to installClient changes this list.
    EXPECT_EQ(o.progress, (std::vector<int>{8, 16, 24, 32, 40, 48, 49, 50}));
    EXPECT_TRUE(o.progressBeforeOutcome);
    EXPECT_EQ(m->getPercent(), 50);
    ASSERT_TRUE(fileExists("Orvana2.3.1.zip"));
    EXPECT_EQ(std::system("unzip -tq Orvana2.3.1.zip > /dev/null"), 0);

    Ref<FZip> zip = make<FZip>();
    Bytes raw = getFile("Orvana2.3.1.zip");
    Ref<ByteArray> bytes = ByteArray::fromString(raw);
    ASSERT_TRUE(zip->loadBytes(bytes.get()));
    ASSERT_EQ(zip->getFileCount(), 6);
    for (int i = 0; i < 6; ++i) {
        Ref<FZipFile> e = zip->getFileAt(i);
        std::string name = e->get_filename();
        EXPECT_EQ(name.rfind("Orvana/", 0), 0u) << name;
        EXPECT_NE(name.back(), '/');
        EXPECT_EQ(e->getField("_compressionMethod").toInt(), FZipFile::COMPRESSION_DEFLATED);
        Ref<ByteArray> c = e->get_content();
        // The snapshot is keyed by paths below the client folder, so the 7 characters of "Orvana/"
        // are cut off before the lookup.
        EXPECT_EQ(Bytes(reinterpret_cast<const char*>(c->data()), c->size()), before.at(name.substr(7))) << name;
    }

    // An archive of the installed version is never written twice.
    long long stamp = mtimeNs("Orvana2.3.1.zip");
    Outcome again;
    runBackup(m.get(), again);
    EXPECT_EQ(again.succ, 1);
    EXPECT_TRUE(again.progress.empty());
    // The time stamp catches a rewrite that happens to produce the same bytes, which the content
    // comparison alone would miss.
    EXPECT_EQ(mtimeNs("Orvana2.3.1.zip"), stamp);
    EXPECT_EQ(getFile("Orvana2.3.1.zip"), raw);
}

TEST(BackupsManager, EarlySuccessesWithoutAnArchive) {
    // archive is the name the version would lead to, with a missing version spelled as null; only
    // the last case really gets that file.
    struct Case { const char* name; std::function<void()> setup; const char* archive; bool archiveExpected; };
    const Case cases[] = {
        {"no client folder", [] {}, "Orvananull.zip", false},
        {"no installed list", [] { putFile("Orvana/a.txt", "a"); }, "Orvananull.zip", false},
        {"list is not XML", [] { putFile("Orvana/assets/ver.zpk", "<<<"); }, "Orvananull.zip", false},
        {"version with a slash", [] { installClient("ver=\"../../x\""); }, "Orvana../../x.zip", false},
        {"version with a backslash", [] { installClient("ver=\"a\\b\""); }, "Orvanaa\\b.zip", false},
        {"list without a version", [] { installClient(""); }, "Orvananull.zip", true},
    };
    for (const auto& c : cases) {
        WorkDir dir;
        c.setup();
        Ref<BackupsManager> m = make<BackupsManager>();
        Outcome o;
        runBackup(m.get(), o);
        EXPECT_EQ(o.succ, 1) << c.name;
        EXPECT_EQ(o.fail, 0) << c.name;
        EXPECT_EQ(fileExists(c.archive), c.archiveExpected) << c.name;
        if (!c.archiveExpected) {
            auto all = snapshot(".");
            for (auto& [p, d] : all) EXPECT_EQ(p.find(".zip"), std::string::npos) << c.name << ": " << p;
        }
    }
}

TEST(BackupsManager, NoClientFolderSucceedsBeforeStartReturns) {
    WorkDir dir;
    Ref<BackupsManager> m = make<BackupsManager>();
    Outcome o;
    runBackup(m.get(), o, false);
    EXPECT_EQ(o.succ, 1);
}

TEST(BackupsManager, FailedPackingReportsFailureAndLeavesNoArchive) {
    WorkDir dir;
    installClient("ver=\"3\"");
    // Returning false makes an operation fail: each write fails here while the other operations go
    // on.
    FileHelper::setFaultHook([](const String& op, const String&) { return op != "write"; });
    Ref<BackupsManager> m = make<BackupsManager>();
    Outcome o;
    runBackup(m.get(), o);
    // The hook is set through a static function and would otherwise stay in force for tests that
    // run later.
    FileHelper::setFaultHook(nullptr);
    EXPECT_EQ(o.fail, 1);
    EXPECT_EQ(o.succ, 0);
    EXPECT_FALSE(fileExists("Orvana3.zip"));
}

}  // namespace
