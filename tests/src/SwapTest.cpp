// The swap of an update as one transaction: a failure at any rename undoes the earlier
// ones, and a process killed at any step is brought back to one version by the recovery.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "UpdaterTestSupport.h"
#include "src/ClientFolder.h"
#include "src/FileHelper.h"
#include "src/SwapJournal.h"
#include "src/UpdateManager.h"
#include "src/VersionLoader.h"

namespace {

using Tree = std::map<std::string, Bytes>;

const char* kNewList =
    "<list ver=\"2\" domain=\"d\">"
    "<f path=\"a.txt\" ver=\"2\" uri=\"a\"/>"
    "<f path=\"b.txt\" ver=\"2\" uri=\"b\"/>"
    "<f path=\"c/new.txt\" ver=\"1\" uri=\"c\"/>"
    "<f path=\"gone.txt\" ver=\"-1\"/>"
    "<f path=\"sub/x.txt\" ver=\"2\" uri=\"x\"/>"
    "</list>";

Tree oldTree() {
    return {{"a.txt", "old a"},          {"b.txt", "old b"},     {"gone.txt", "to be removed"},
            {"keep.txt", "untouched"},    {"sub/x.txt", "old x"}, {"assets/ver.zpk", "<list ver=\"1\"/>"}};
}

Tree newTree() {
    return {{"a.txt", "new a"},       {"b.txt", "new b"},     {"c/new.txt", "brand new"},
            {"keep.txt", "untouched"}, {"sub/x.txt", "new x"}, {"assets/ver.zpk", kNewList}};
}

// The installed client plus every staged file, as after a successful download.
void stage() {
    std::filesystem::remove_all("Orvana");
    FileHelper::deleteFile(SwapJournal::JOURNAL_PATH);
    for (auto& [p, d] : oldTree()) putFile("Orvana/" + p, d);
    for (auto& [p, d] : newTree())
        if (oldTree().count(p) == 0 || oldTree().at(p) != d) putFile("Orvana/" + p + "_temp", d);
}

Ref<UpdateManager> managerFor(const char* listText) {
    Ref<FastXML> root = VersionLoader::parseList(listText);
    Ref<ObjectMap> list = make<ObjectMap>();
    Ref<FastXMLList> entries = root->getChildren("*");
    for (int i = 0; i < entries->length(); ++i) list->map.set(Ref<Object>(entries->get(i).get()), Dynamic());
    return make<UpdateManager>(list, nullptr, "http://127.0.0.1:1/", "2");
}

Tree withoutStaged(Tree t) {
    for (auto it = t.begin(); it != t.end();)
        it = it->first.size() > 5 && it->first.substr(it->first.size() - 5) == "_temp" ? t.erase(it) : std::next(it);
    return t;
}

TEST(Swap, CompleteSwapInstallsEverythingAndLeavesNoLeftovers) {
    WorkDir dir;
    stage();
    ::chmod("Orvana/a.txt", 0750);
    Ref<UpdateManager> m = managerFor(kNewList);
    EXPECT_TRUE(m->replaceAndClear());
    EXPECT_EQ(snapshot("Orvana"), newTree());
    EXPECT_FALSE(SwapJournal::hasJournal());
    struct stat st;
    ASSERT_EQ(::stat("Orvana/a.txt", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0750u);  // the replaced file's permission bits stay
}

TEST(Swap, MissingStagedFileChangesNothing) {
    WorkDir dir;
    stage();
    FileHelper::deleteFile("Orvana/b.txt_temp");
    Tree before = snapshot("Orvana");
    EXPECT_FALSE(managerFor(kNewList)->replaceAndClear());
    EXPECT_EQ(snapshot("Orvana"), before);
    EXPECT_FALSE(SwapJournal::hasJournal());
}

TEST(Swap, RenameFailureAtEveryPositionUndoesTheEarlierOnes) {
    WorkDir dir;
    stage();
    int renames = 0;
    FileHelper::setFaultHook([&](const String& op, const String&) { renames += op == "rename"; return true; });
    ASSERT_TRUE(managerFor(kNewList)->replaceAndClear());
    FileHelper::setFaultHook(nullptr);
    ASSERT_GT(renames, 6);
    for (int k = 1; k <= renames; ++k) {
        stage();
        int seen = 0;
        FileHelper::setFaultHook([&](const String& op, const String&) { return op != "rename" || ++seen != k; });
        bool ok = managerFor(kNewList)->replaceAndClear();
        FileHelper::setFaultHook(nullptr);
        EXPECT_FALSE(ok) << "rename " << k;
        EXPECT_EQ(withoutStaged(snapshot("Orvana")), oldTree()) << "rename " << k;
        EXPECT_FALSE(SwapJournal::hasJournal());
    }
}

TEST(Swap, ReadOnlyFolderMidwayUndoesAndReportsFailure) {
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores permissions";
    WorkDir dir;
    stage();
    ::chmod("Orvana/sub", 0555);
    bool ok = managerFor(kNewList)->replaceAndClear();
    ::chmod("Orvana/sub", 0755);
    EXPECT_FALSE(ok);
    EXPECT_EQ(withoutStaged(snapshot("Orvana")), oldTree());
}

TEST(Swap, RefusesPathsOutsideTheClientFolder) {
    WorkDir dir;
    stage();
    putFile("evil.txt", "outside");
    putFile("Orvana/../evil.txt_temp", "x");
    Tree before = snapshot(".");
    const char* list = "<l><f path=\"a.txt\" ver=\"3\"/><f path=\"../evil.txt\" ver=\"3\"/></l>";
    EXPECT_FALSE(managerFor(list)->replaceAndClear());
    EXPECT_EQ(snapshot("."), before);
}

// A child process runs the swap and is killed at step k (every write, rename and delete
// in turn); the recovery must then leave the client folder wholly old or wholly new.
TEST(Swap, KilledAtEveryStepRecoversToOneVersion) {
    WorkDir dir;
    stage();
    int steps = 0;
    FileHelper::setFaultHook([&](const String&, const String&) { ++steps; return true; });
    ASSERT_TRUE(managerFor(kNewList)->replaceAndClear());
    FileHelper::setFaultHook(nullptr);
    ASSERT_GT(steps, 10);

    int sawOld = 0, sawNew = 0;
    for (int k = 1; k <= steps; ++k) {
        stage();
        Ref<UpdateManager> m = managerFor(kNewList);
        std::fflush(stdout);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int seen = 0;
            FileHelper::setFaultHook([&](const String&, const String&) {
                if (++seen == k) ::kill(::getpid(), SIGKILL);
                return true;
            });
            m->replaceAndClear();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "step " << k;
        EXPECT_TRUE(SwapJournal::recover()) << "step " << k;
        EXPECT_FALSE(SwapJournal::hasJournal()) << "step " << k;
        // Staged copies not yet swapped are leftovers of the run, not client files.
        Tree now = withoutStaged(snapshot("Orvana"));
        for (auto& [p, d] : now) EXPECT_EQ(p.find("_old"), std::string::npos) << "step " << k << ": " << p;
        bool isOld = now == oldTree(), isNew = now == newTree();
        EXPECT_TRUE(isOld || isNew) << "step " << k << " left a mixed client folder";
        sawOld += isOld;
        sawNew += isNew;
    }
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
}

// A file of the client that is a link is an entry like any other: the swap replaces or
// removes the link itself and never its target, and the new file takes no permission bits
// from either.
TEST(Swap, LinkedFilesAreReplacedAsEntries) {
    WorkDir dir;
    stage();
    putFile("outside/victim.txt", "outside a");
    putFile("outside/gone.txt", "outside gone");
    ::chmod("outside/victim.txt", 0700);
    std::filesystem::remove("Orvana/a.txt");
    std::filesystem::remove("Orvana/gone.txt");
    ASSERT_EQ(::symlink("../outside/victim.txt", "Orvana/a.txt"), 0);
    ASSERT_EQ(::symlink("../outside/gone.txt", "Orvana/gone.txt"), 0);
    mode_t mask = ::umask(0);
    ::umask(mask);
    ASSERT_TRUE(managerFor(kNewList)->replaceAndClear());
    EXPECT_EQ(snapshot("Orvana"), newTree());
    EXPECT_FALSE(std::filesystem::is_symlink("Orvana/a.txt"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status("Orvana/gone.txt")));
    EXPECT_EQ(getFile("outside/victim.txt"), "outside a");
    EXPECT_EQ(getFile("outside/gone.txt"), "outside gone");
    struct stat st {};
    ASSERT_EQ(::stat("Orvana/a.txt", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask);
}

// A folder of the client that is a link leading out of it takes nothing: the swap is
// refused before anything moves, and a journal naming a file there cannot be recovered
// through it (it stays for a later try).
TEST(Swap, FolderLinkLeadingOutRefusesTheSwapAndItsRecovery) {
    for (bool walk : {false, true}) {  // openat2, and the walk that stands in for it
        SCOPED_TRACE(walk ? "walk" : "openat2");
        ClientFolder::setWalkOnly(walk);
        WorkDir dir;
        stage();
        std::filesystem::create_directories("outside");
        std::filesystem::rename("Orvana/sub", "outside/sub");
        ASSERT_EQ(::symlink("../outside/sub", "Orvana/sub"), 0);
        Tree before = snapshot(".");
        EXPECT_FALSE(managerFor(kNewList)->replaceAndClear());
        EXPECT_EQ(snapshot("."), before);
        EXPECT_FALSE(SwapJournal::hasJournal());

        putFile("outside/sub/x.txt_old", "outside");
        putFile(SwapJournal::JOURNAL_PATH,
                R"({"state":"committed","items":[{"path":"Orvana/sub/x.txt","delete":false,"had":true}]})");
        EXPECT_FALSE(SwapJournal::recover());
        EXPECT_EQ(getFile("outside/sub/x.txt_old"), "outside");
        EXPECT_TRUE(SwapJournal::hasJournal());
    }
    ClientFolder::setWalkOnly(false);
}

TEST(Swap, StaleOldFileIsKeptWhenItIsTheOnlyCopy) {
    WorkDir dir;
    putFile("Orvana/only.txt_old", "last copy");
    putFile("Orvana/only.txt_temp", "staged");
    Updater::clearFiles("Orvana/only.txt");
    EXPECT_EQ(getFile("Orvana/only.txt_old"), "last copy");
    EXPECT_FALSE(fileExists("Orvana/only.txt_temp"));
    putFile("Orvana/there.txt", "current");
    putFile("Orvana/there.txt_old", "stale");
    Updater::clearFiles("Orvana/there.txt");
    EXPECT_FALSE(fileExists("Orvana/there.txt_old"));
}

TEST(Swap, SingleFileSwapChecksTheStagedFileFirst) {
    WorkDir dir;
    putFile("Orvana/a.txt", "current");
    Ref<UpdateManager> m = managerFor("<l><f path=\"a.txt\" ver=\"2\" uri=\"a\"/></l>");
    Updater* u = m->updaterAt(0);
    EXPECT_FALSE(u->updateFile());  // nothing staged: the file stays where it is
    u->clear();
    EXPECT_EQ(getFile("Orvana/a.txt"), "current");
    putFile("Orvana/a.txt_temp", "next");
    EXPECT_TRUE(u->updateFile());
    EXPECT_EQ(getFile("Orvana/a.txt"), "next");
    u->reverse();
    EXPECT_EQ(getFile("Orvana/a.txt"), "current");
}

}  // namespace
