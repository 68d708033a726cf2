// The version check, the downloads and the swap against a download server on loopback.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "support/FixtureServer.h"
#include "UpdaterTestSupport.h"
#include "kit/events/IOErrorEvent.h"
#include "kit/events/ProgressEvent.h"
#include "runtime/DynConv.h"
#include "runtime/Function.h"
#include "src/UpdateManager.h"
#include "src/VersionLoader.h"
#include "zip/ChecksumUtil.h"

namespace {

using UpdateFlowTree = std::map<std::string, Bytes>;

// A row describes a file twice over: as the list announces it and as the server delivers it. Tests
// can therefore make the two disagree, for example a claimed size that differs from the body.
struct ServerFile {
    std::string path;   // in the list
    std::string ver;
    std::string uri;    // empty: no download (deletion)
    Bytes body;         // as served
    long size = -2;     // -2: the body's length, -1: no attribute
};

// The CRLF line ends, tabs, XML declaration and comment make the parser meet more than bare
// elements. The domain attribute is a decoy: the tests pass server.domain() to the loader and the
// manager themselves.
std::string listText(const std::string& ver, const std::vector<ServerFile>& files) {
    std::string t = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<!-- release -->\r\n<files ver=\"" + ver +
                    "\" domain=\"ignored\" downloadUrl=\"https://example.invalid/dl\">\r\n";
    for (auto& f : files) {
        t += "\t<file path=\"" + f.path + "\" ver=\"" + f.ver + "\"";
        if (!f.uri.empty()) t += " uri=\"" + f.uri + "\"";
        // With -2, a body "A4" gives size="2" and a deletion without a body gives size="0". Any
        // other negative value drops the attribute, so a list with a negative size has to be made
        // by editing the finished text.
        long size = f.size == -2 ? long(f.body.size()) : f.size;
        if (size >= 0) t += " size=\"" + std::to_string(size) + "\"";
        t += "/>\r\n";
    }
    return t + "</files>\r\n";
}

// Outcomes are counted instead of flagged, so that an event reported twice, or both events
// together, shows up in a test.
struct RunResult {
    int complete = 0, ioError = 0;
    // Tells whether finished and failed updaters together already made up the whole run when the
    // outcome event arrived; a later event overwrites it.
    bool settledWhenReported = false;
};

// Paths in the tests are relative to the working folder that dir sets up. Members are destroyed in
// reverse order, so the references to the manager and the loader go before the server and the
// folder.
class UpdateFlow : public ::testing::Test {
protected:
    WorkDir dir;
    FixtureServer server;
    Ref<VersionLoader> loader;
    Ref<UpdateManager> manager;
    // The exact text last published, kept so that the staged and the installed list can be
    // compared with it byte for byte.
    std::string serverList;

    // The list text and its sizes are computed here from the rows as they stand, so a test must
    // alter its files before this call. Deletions have an empty uri and put no body on the server.
    void publish(const std::string& ver, const std::vector<ServerFile>& files) {
        serverList = listText(ver, files);
        server.put("/update/" + ver + "/x86/assets/ver.zpk", serverList);
        for (auto& f : files)
            if (!f.uri.empty()) server.put("/update/" + ver + "/x86/" + f.uri, f.body);
    }

    // The version check; true when it completed.
    bool check(const std::string& wanted) {
        // A new loader for each check lets a test check several versions in a row; download()
        // later takes its list and version from the latest one.
        loader = make<VersionLoader>(server.domain(), wanted);
        int complete = 0, failed = 0;
        loader->addEventListener("complete", closure([&](const DynArgs&) { ++complete; return Dynamic(); }));
        loader->addEventListener("ioError", closure([&](const DynArgs&) { ++failed; return Dynamic(); }));
        loader->start();
        EXPECT_TRUE(pumpUntil([&] { return complete + failed > 0; }));
        // The loop keeps running a little after the first outcome, so that a second event would be
        // counted and break the sum of 1 below.
        pumpFor(50);
        EXPECT_EQ(complete + failed, 1);
        return complete == 1;
    }

    // Needs a completed check() first, because the update list and the version come from the
    // loader. It stops before the swap: the files are staged, and the caller decides whether to
    // call replaceAndClear().
    RunResult download() {
        RunResult r;
        manager = make<UpdateManager>(loader->getUpdateList(), nullptr, server.domain(), loader->getDownLoadVer());
        // A plain pointer is enough for the listeners, since the manager member keeps the object
        // alive while events are pumped below.
        UpdateManager* m = manager.get();
        // The counters are read by field name. With 20 entries and one bad file, 19 finished plus
        // 1 failed gives 20, so the run counts as settled.
        auto settled = [m] {
            return m->getField("_finishedCnt").toInt() + m->getField("_errorCnt").toInt() == m->updaterCount();
        };
        manager->addEventListener("complete", closure([&, settled](const DynArgs&) {
            ++r.complete;
            r.settledWhenReported = settled();
            return Dynamic();
        }));
        manager->addEventListener("ioError", closure([&, settled](const DynArgs&) {
            ++r.ioError;
            r.settledWhenReported = settled();
            return Dynamic();
        }));
        // Both listeners must be in place before this call, because a run with nothing to download
        // reports complete inside start().
        manager->start();
        EXPECT_TRUE(pumpUntil([&] { return r.complete + r.ioError > 0; }));
        pumpFor(100);  // no second outcome
        return r;
    }
};

// ---- The whole update ----

TEST_F(UpdateFlow, UpdatesTheClientAndRecordsTheNewList) {
    putFile("Orvana/Orvana.exe", "old exe");
    putFile("Orvana/assets/ui.xml", "<old/>");
    putFile("Orvana/keep.txt", "same in both releases");
    putFile("Orvana/only.txt", "installed only");
    putFile("Orvana/old.txt", "to be deleted");
    putFile("Orvana/assets/ver.zpk",
            listText("1", {{"Orvana.exe", "1", "", ""}, {"assets/ui.xml", "1", "", ""}, {"keep.txt", "1", "", ""},
                           {"only.txt", "1", "", ""}, {"old.txt", "1", "", ""}}));
    // Equal contents could also come from a rewrite with the same bytes, so the modification times
    // are kept to prove that these two files were not touched.
    long long keepTime = mtimeNs("Orvana/keep.txt"), onlyTime = mtimeNs("Orvana/only.txt");

    Bytes exe = pattern(30000, 7);
    // The three downloads cover a ZIP, of which the first entry is used, a zlib stream and a plain
    // body. keep.txt has version 1 in both lists, so its different body on the server would give
    // away a needless download. only.txt is missing from the new list and must still survive.
    publish("2", {{"Orvana.exe", "2", "bin/Orvana.zip", zipOf({{"Orvana.exe", exe}, {"ignored", "x"}})},
                  {"assets/ui.xml", "2", "assets/ui.zpkx", zlibOf("<new attr=\"1\"/>")},
                  {"newdir/sub/n.txt", "1", "newdir/n.txt", "plain new file"},
                  {"keep.txt", "1", "keep.txt", "never fetched"},
                  {"old.txt", "-1", "", ""}});

    ASSERT_TRUE(check("2"));
    EXPECT_TRUE(loader->needUpdate());
    // The four changes are Orvana.exe, ui.xml, n.txt and the deletion of old.txt. The deletion
    // needs no request, which leaves three downloads.
    EXPECT_EQ(loader->getUpdateCnt(), 4);
    EXPECT_EQ(loader->getDownCnt(), 3);
    EXPECT_EQ(loader->getDownLoadVer(), "2");
    EXPECT_EQ(loader->getDownloadUrl(), "https://example.invalid/dl");
    // The check only stages the new list beside the installed one; the loader's replaceAndClear()
    // puts it in place.
    EXPECT_EQ(getFile("Orvana/assets/ver.zpk_temp"), serverList);

    RunResult r = download();
    EXPECT_EQ(r.complete, 1);
    EXPECT_EQ(r.ioError, 0);
    // The files are swapped before the list is installed, so the client does not record version 2
    // until its files are there.
    ASSERT_TRUE(manager->replaceAndClear());
    loader->replaceAndClear();

    // One list request with a unique query, three file requests without one.
    std::regex listRe(R"(/update/2/x86/assets/ver\.zpk\?param=\d{13})");
    int listGets = 0, fileGets = 0;
    for (auto& req : server.requests()) {
        // The whole request must match, query included. A list request without the 13 digit
        // parameter would count as a file request and upset both totals.
        if (std::regex_match(req, listRe)) ++listGets;
        else {
            ++fileGets;
            EXPECT_EQ(req.find('?'), std::string::npos) << req;
        }
    }
    EXPECT_EQ(listGets, 1);
    EXPECT_EQ(fileGets, 3);

    EXPECT_EQ(getFile("Orvana/Orvana.exe"), exe);
    EXPECT_EQ(getFile("Orvana/assets/ui.xml"), "<new attr=\"1\"/>");
    EXPECT_EQ(getFile("Orvana/newdir/sub/n.txt"), "plain new file");
    EXPECT_FALSE(fileExists("Orvana/old.txt"));
    EXPECT_EQ(getFile("Orvana/keep.txt"), "same in both releases");
    EXPECT_EQ(mtimeNs("Orvana/keep.txt"), keepTime);
    EXPECT_EQ(mtimeNs("Orvana/only.txt"), onlyTime);
    EXPECT_EQ(getFile("Orvana/assets/ver.zpk"), serverList);
    for (auto& [p, d] : snapshot(".")) {
        EXPECT_EQ(p.find("_temp"), std::string::npos) << p;
        EXPECT_EQ(p.find("_old"), std::string::npos) << p;
    }
    // The six are Orvana.exe, keep.txt, only.txt, assets/ui.xml, assets/ver.zpk and
    // newdir/sub/n.txt.
    EXPECT_EQ(snapshot("Orvana").size(), 6u);
}

// ---- A failed run leaves the client as it was ----

struct Damage {
    const char* name;
    std::function<void(std::vector<ServerFile>&, FixtureServer&)> apply;
};

TEST_F(UpdateFlow, AnyDamagedDownloadFailsTheRunOnceAndChangesNothing) {
    // Each case spoils file 7 of 20, whose sound body has 550 bytes. Where the body itself is
    // replaced, the listed size follows the new body, so the size comparison cannot be what
    // catches the damage. The empty body drops the size attribute for the same reason. In the ZIP
    // case, byte 14 is where the CRC-32 of the local header begins.
    const Damage damages[] = {
        {"404", [](auto&, FixtureServer& s) { s.fail("/update/2/x86/f7.bin", 404); }},
        {"truncated body", [](auto& f, FixtureServer& s) { s.truncate("/update/2/x86/f7.bin", long(f[7].body.size() / 2)); }},
        {"size mismatch", [](auto& f, FixtureServer&) { f[7].size = long(f[7].body.size()) + 1; }},
        {"damaged zlib", [](auto& f, FixtureServer&) { f[7].body = Bytes("\x78\x9c", 2) + "not deflate data at all"; }},
        {"zlib bad checksum", [](auto& f, FixtureServer&) { f[7].body = zlibOf("payload"); f[7].body.back() ^= 1; }},
        {"zip bad crc", [](auto& f, FixtureServer&) { f[7].body = zipOf({{"x", pattern(500, 1)}}); f[7].body[14] ^= 0x55; }},
        {"empty body", [](auto& f, FixtureServer&) { f[7].body = ""; f[7].size = -1; }},
        {"path leaves the folder", [](auto& f, FixtureServer&) { f[7].path = "../evil.txt"; }},
        {"path is the file list", [](auto& f, FixtureServer&) { f[7].path = "assets/ver.zpk"; }},
    };
    for (const auto& d : damages) {
        std::filesystem::remove_all("Orvana");
        std::vector<ServerFile> files;
        for (int i = 0; i < 20; ++i) {
            std::string n = "f" + std::to_string(i) + ".bin";
            files.push_back({"data/" + n, "2", n, pattern(200 + i * 50, i)});
            // Even numbers are installed and odd ones are new, so a failed run is tested both for
            // altering old files and for leaving new ones behind. The damaged file 7 is a new one.
            if (i % 2 == 0) putFile("Orvana/data/" + n, "old " + n);
        }
        // An installed list without entries makes all 20 published files count as changed.
        putFile("Orvana/assets/ver.zpk", "<files ver=\"1\"/>");
        FixtureServer& s = server;
        d.apply(files, s);
        publish("2", files);
        UpdateFlowTree before = snapshot(".");

        ASSERT_TRUE(check("2")) << d.name;
        RunResult r = download();
        // One bad file among 20 must give a single ioError for the run, with no complete beside
        // it.
        EXPECT_EQ(r.ioError, 1) << d.name;
        EXPECT_EQ(r.complete, 0) << d.name;
        EXPECT_TRUE(r.settledWhenReported) << d.name;
        UpdateFlowTree after = snapshot(".");
        // The staged list waits for a retry of the same run; the installed one is unchanged.
        after.erase("Orvana/assets/ver.zpk_temp");
        EXPECT_EQ(after, before) << d.name << ": the client folder or its list changed";
        // The snapshot already covers an evil.txt next to the client folder. This looks one level
        // higher, where the file would land if the path were taken from the working folder.
        EXPECT_FALSE(fileExists("../evil.txt")) << d.name;
    }
}

TEST_F(UpdateFlow, ServerListFailuresAndMalformedLists) {
    putFile("Orvana/a.txt", "a");
    // No list on the server: one ioError and no complete.
    EXPECT_FALSE(check("9"));
    // A malformed server list is an error too.
    server.put("/update/3/x86/assets/ver.zpk", "<files ver=\"3\"><unclosed></files>");
    EXPECT_FALSE(check("3"));
    EXPECT_FALSE(fileExists("Orvana/assets/ver.zpk_temp"));
    // A malformed installed list counts as none: every server entry is new.
    putFile("Orvana/assets/ver.zpk", "not xml <<<");
    // The deletion counts as an update although c.txt is not installed, which gives 3 updates and
    // 2 downloads. The bodies "A4" and "B4" add up to the 4 bytes checked below.
    publish("4", {{"a.txt", "4", "a", "A4"}, {"b.txt", "4", "b", "B4"}, {"c.txt", "-1", "", ""}});
    ASSERT_TRUE(check("4"));
    EXPECT_EQ(loader->getUpdateCnt(), 3);
    EXPECT_EQ(loader->getDownCnt(), 2);
    EXPECT_EQ(loader->getDownSize(), 4);
}

TEST_F(UpdateFlow, IdenticalListsNeedNoUpdateButStillRecordTheList) {
    std::vector<ServerFile> files = {{"a.txt", "1.0", "a", "A"}, {"b.txt", "1.00", "b", "B"}};
    publish("5", files);
    // Only the version of b.txt differs from the published list, and numerically it is the same,
    // so the count of 1 shows that versions are compared as text.
    putFile("Orvana/assets/ver.zpk", listText("5", {{"a.txt", "1.0", "a", "A"}, {"b.txt", "1.0", "b", "B"}}));
    ASSERT_TRUE(check("5"));
    EXPECT_EQ(loader->getUpdateCnt(), 1);  // "1.00" differs from "1.0" as text
    putFile("Orvana/assets/ver.zpk", serverList);
    ASSERT_TRUE(check("5"));
    EXPECT_FALSE(loader->needUpdate());
    // The check staged its list even though no update was needed. This call uses it up, which sets
    // up the call without a staged list below.
    loader->replaceAndClear();
    EXPECT_EQ(getFile("Orvana/assets/ver.zpk"), serverList);
    // Without a staged list the installed one stays.
    loader->replaceAndClear();
    EXPECT_EQ(getFile("Orvana/assets/ver.zpk"), serverList);
}

TEST_F(UpdateFlow, DeletionsOnlyCompleteInsideStartAndPercentIsZeroWithoutSizes) {
    putFile("Orvana/x.txt", "x");
    publish("6", {{"x.txt", "-1", "", ""}, {"y.txt", "-1", "", ""}});
    ASSERT_TRUE(check("6"));
    // The manager is built by hand because download() pumps events, and this test must see
    // complete arrive before any pumping.
    manager = make<UpdateManager>(loader->getUpdateList(), nullptr, server.domain(), loader->getDownLoadVer());
    int complete = 0;
    manager->addEventListener("complete", closure([&](const DynArgs&) { ++complete; return Dynamic(); }));
    manager->start();
    EXPECT_EQ(complete, 1);
    // Both deletions are listed with size 0, so the total is 0 and the percentage must come out as
    // 0 without a division by it.
    EXPECT_EQ(manager->getPercent(), 0);
    // y.txt was never installed, so deleting a file that is already absent must not fail the swap.
    ASSERT_TRUE(manager->replaceAndClear());
    EXPECT_FALSE(fileExists("Orvana/x.txt"));
    EXPECT_EQ(server.requests().size(), 1u);  // the list only
}

TEST_F(UpdateFlow, ProgressSumsTheLatestFigurePerFile) {
    publish("7", {{"big.bin", "1", "big", pattern(300, 1)}, {"small.bin", "1", "small", pattern(100, 2)}});
    ASSERT_TRUE(check("7"));
    int calls = 0;
    manager = make<UpdateManager>(loader->getUpdateList(), closure([&](const DynArgs&) { ++calls; return Dynamic(); }),
                                  server.domain(), "7");
    Updater* big = manager->updaterAt(0);
    Updater* small = manager->updaterAt(1);
    // The test does not rely on updaters following the order of the list; it tells them apart by
    // size.
    if (big->getFileSize() != 300) std::swap(big, small);
    // The total of 300 + 100 and the listeners are set up by hand, because start() would also
    // begin the real downloads and mix their progress with the steps below.
    manager->setField("_totalSize", Dynamic(400));
    manager->addEvent(big);
    manager->addEvent(small);
    struct Step { Updater* from; double loaded; int percent; };
    // The latest figure of a file replaces its earlier one: 150 of 400 is 37.5, cut to 37, then
    // 300 gives 75, not 450 of 400. With the small file, 350 gives 87 and 400 gives 100. The last
    // step, 440, shows that the result is not capped at 100.
    const Step steps[] = {{big, 150, 37}, {big, 300, 75}, {small, 50, 87}, {small, 100, 100}, {small, 140, 110}};
    for (const auto& st : steps) {
        // The event's own total is 0, so the percentage can come only from the manager's total.
        st.from->dispatchEvent(make<ProgressEvent>("progress", false, false, st.loaded, 0));
        EXPECT_EQ(manager->getPercent(), st.percent) << st.loaded;
    }
    EXPECT_EQ(calls, 5);

    // A real run ends with one complete; a retry starts again from 0.
    int complete = 0;
    manager->addEventListener("complete", closure([&](const DynArgs&) { ++complete; return Dynamic(); }));
    manager->start();
    // The steps above left 110. Nothing has been pumped since start(), so 0 shows that it cleared
    // the old figures.
    EXPECT_EQ(manager->getPercent(), 0);
    ASSERT_TRUE(pumpUntil([&] { return complete == 1; }));
    manager->start();
    EXPECT_EQ(manager->getPercent(), 0);
    ASSERT_TRUE(pumpUntil([&] { return complete == 2; }));
    // The retry fetches the file again instead of reusing what the first run staged.
    EXPECT_EQ(server.count("/update/7/x86/big"), 2);
}


// ---- Faults of the list and of archive entries fail the run before anything changes ----

TEST_F(UpdateFlow, BadListEntriesAndEmptyArchiveEntriesFailTheRunAndChangeNothing) {
    // A ZIP-wrapped body whose only entry stores nothing but claims "hello".
    Bytes hollow = zipOf({{"x", ""}});
    // Writes the value lowest byte first, as ZIP headers store it: 5 becomes 05 00 00 00.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) hollow[at + size_t(i)] = char(v >> (8 * i));
    };
    // In the local header of a ZIP entry, offset 14 holds the CRC-32 and offset 22 the
    // uncompressed size. Both now describe "hello" while the entry has no data, so a reader that
    // compares just these two with each other's source would not notice the missing bytes.
    put32(14, ChecksumUtil::crc32Of(reinterpret_cast<const uint8_t*>("hello"), 5));
    put32(22, 5);
    struct Case {
        const char* name;
        std::function<void(std::vector<ServerFile>&)> apply;
        // This edit is applied after publishing, for text that listText cannot write, such as a
        // negative size. An empty listFrom means no edit.
        std::string listFrom, listTo;  // a text replaced in the published list
    };
    const Case cases[] = {
        {"path ends in a slash", [](auto& f) { f[7].path = "data/f7.bin/"; }, "", ""},
        {"path ends in a dot part", [](auto& f) { f[7].path = "data/f7.bin/."; }, "", ""},
        {"negative size", [](auto&) {}, "size=\"550\"", "size=\"-550\""},
        {"empty ZIP entry claiming content", [&](auto& f) { f[7].body = hollow; }, "", ""},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all("Orvana");
        std::vector<ServerFile> files;
        for (int i = 0; i < 20; ++i) {
            std::string n = "f" + std::to_string(i) + ".bin";
            files.push_back({"data/" + n, "2", n, pattern(200 + i * 50, i)});
            if (i % 2 == 0) putFile("Orvana/data/" + n, "old " + n);
        }
        putFile("Orvana/assets/ver.zpk", "<files ver=\"1\"/>");
        c.apply(files);
        publish("2", files);
        if (!c.listFrom.empty()) {
            // File 7 has 200 + 7 * 50 = 550 bytes and no other file has that size, so the first
            // match is the right entry. The assertion stops the test if the sizes are ever changed
            // and the text is no longer found.
            size_t at = serverList.find(c.listFrom);
            ASSERT_NE(at, std::string::npos) << c.name;
            serverList.replace(at, c.listFrom.size(), c.listTo);
            // The edited list has to be put on the server again, since publish() has already
            // stored the unedited one.
            server.put("/update/2/x86/assets/ver.zpk", serverList);
        }
        UpdateFlowTree before = snapshot(".");

        ASSERT_TRUE(check("2")) << c.name;
        RunResult r = download();
        EXPECT_EQ(r.ioError, 1) << c.name;
        EXPECT_EQ(r.complete, 0) << c.name;
        UpdateFlowTree after = snapshot(".");
        after.erase("Orvana/assets/ver.zpk_temp");
        EXPECT_EQ(after, before) << c.name << ": the client folder or its list changed";
    }
}

// Sizes are summed in 64 bits: two files of 1.2 GB make 2.4 GB, not a negative total that
// shows 0 % for the whole update.
TEST_F(UpdateFlow, SizesPast32BitsSumWithoutWrapping) {
    std::vector<ServerFile> files = {{"a.bin", "1", "a", "A"}, {"b.bin", "1", "b", "B"}};
    // Only the claimed size is huge; the served bodies stay one byte long.
    for (auto& f : files) f.size = 1200000000;
    publish("8", files);
    ASSERT_TRUE(check("8"));
    // The field is read directly because the getter clamps. A 32-bit sum would have wrapped to
    // -1894967296.
    EXPECT_EQ(fromDynamic<int64_t>(loader->getField("_downSize")), 2400000000LL);
    EXPECT_EQ(loader->getDownSize(), INT32_MAX);  // shown clamped

    manager = make<UpdateManager>(loader->getUpdateList(), nullptr, server.domain(), "8");
    int settled = 0;
    manager->addEventListener("ioError", closure([&](const DynArgs&) { ++settled; return Dynamic(); }));
    manager->addEventListener("complete", closure([&](const DynArgs&) { ++settled; return Dynamic(); }));
    manager->start();
    EXPECT_EQ(fromDynamic<int64_t>(manager->getField("_totalSize")), 2400000000LL);
    // Dispatched before any pumping, so no real progress interferes: 600 million of 2400 million
    // is 25 %. The second file then adds 1200 million, and 1800 of 2400 is 75 %.
    manager->updaterAt(0)->dispatchEvent(make<ProgressEvent>("progress", false, false, 600000000.0, 0));
    EXPECT_EQ(manager->getPercent(), 25);
    manager->updaterAt(1)->dispatchEvent(make<ProgressEvent>("progress", false, false, 1200000000.0, 0));
    EXPECT_EQ(manager->getPercent(), 75);
    // The bodies are not what the list claims: the run fails, as any size mismatch does.
    EXPECT_TRUE(pumpUntil([&] { return settled > 0; }));
}

}  // namespace
