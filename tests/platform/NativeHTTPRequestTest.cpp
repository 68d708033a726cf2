/*
 * Drives HTTPRequest and NativeHTTPRequest against a loopback server and local files, and checks
 * what reaches a load's callbacks. A test starts a load, ties its future to an Outcome through
 * watch(), and pumps the transfers' records on its own thread until the Outcome is settled. The
 * fixture gives each test a new server and directory, and puts the static settings back
 * afterwards. The transfer engine is shared by the whole process, so its peak count spans tests.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "kit/Utf8Cases.h"
#include "kit/app/HTTPRequest.h"
#include "kit/app/TransferEngine.h"
#include "kit/utils/ByteArray.h"
#include "platform/LoopbackServer.h"
#include "platform/NativeHTTPRequest.h"
#include "runtime/Exception.h"
#include "runtime/Md5.h"

namespace fs = std::filesystem;

namespace {
// Short time-outs keep the misbehaving-server cases fast.
constexpr int kTimeout = 1000;

// settled without complete means the load failed, and then error and code are filled in. With both
// set, value holds the body.
struct Outcome {
    bool settled = false;
    bool complete = false;
    Dynamic value;
    String error;
    int code = 0;
    std::vector<std::pair<double, double>> progress;
    int64_t elapsedMs = 0;
};

// The steady clock does not jump with the system time. Only differences between two calls mean
// anything.
int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The callbacks share ownership of the Outcome, so a load still running when a test gives up has
// somewhere to write. Elapsed time counts from this call and therefore includes time spent waiting
// for a free slot.
std::shared_ptr<Outcome> watch(const Ref<HTTPFuture>& f) {
    auto o = std::make_shared<Outcome>();
    int64_t start = nowMs();
    f->onComplete([o, start](const Dynamic& v) {
        o->settled = o->complete = true;
        o->value = v;
        o->elapsedMs = nowMs() - start;
    });
    f->onError([o, start](const String& e, int code) {
        o->settled = true;
        o->error = e;
        o->code = code;
        o->elapsedMs = nowMs() - start;
    });
    f->onProgress([o](double l, double t) { o->progress.push_back({l, t}); });
    return o;
}

String bytesOf(const Dynamic& v) {
    auto* b = v.as<ByteArray>();
    // A value of another kind gives a readable mismatch instead of a null dereference. Copying by
    // iterators keeps zero bytes in the body.
    return b ? String(b->bytes().begin(), b->bytes().end()) : String("<not bytes>");
}

class NativeHTTPRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        _savedTimeout = HTTPRequest::defaultTimeout;
        HTTPRequest::defaultTimeout = kTimeout;
        // The process id and the test name keep test processes running side by side out of each
        // other's files.
        _dir = fs::temp_directory_path() / ("http-test-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(_dir);
    }
    void TearDown() override {
        // These settings are static. Left alone, the next test would inherit the short time-out
        // and cache into a directory that is about to be removed.
        HTTPRequest::defaultTimeout = _savedTimeout;
        NativeHTTPRequest::setCachePath(String());
        NativeHTTPRequest::setCacheFilters(std::nullopt);
        fs::remove_all(_dir);
    }
    std::shared_ptr<Outcome> run(const Ref<HTTPFuture>& f, int limitMs = 10000) {
        auto o = watch(f);
        // An ASSERT cannot be used in a function that returns a value. When the limit passes, the
        // caller gets an unsettled Outcome, whose complete is false.
        EXPECT_TRUE(pumpUntil([&] { return o->settled; }, limitMs));
        return o;
    }
    // A new server for each test, so hit and connection counts start from zero.
    LoopbackServer server;
    fs::path _dir;
    int _savedTimeout = 0;
};
}  // namespace

TEST_F(NativeHTTPRequestTest, FailuresCarryTheirTextAndNeverComplete) {
    struct Case {
        const char* path;
        const char* error;  // empty: any text
        // The two time-out cases must end between 950 and 2500 ms: not noticeably early, and with
        // room for a delayed connect.
        int timeout, minMs, maxMs;
    } cases[] = {
        // A long time-out where it is not the subject: the small test server's accept
        // queue may delay a connect by a second.
        {"/status/404", "nope", 10000, 0, 3000},
        {"/status/500", "boom", 10000, 0, 3000},
        {"/redirect-file", "", 10000, 0, 3000},
        {"/never", "Timeout was reached", kTimeout, kTimeout - 50, kTimeout + 1500},
        {"/stall", "Timeout was reached", kTimeout, kTimeout - 50, kTimeout + 1500},
        {"/truncated", "", 10000, 0, 3000},
        {"/huge", "", 10000, 0, 3000},
    };
    std::vector<std::pair<const Case*, std::shared_ptr<Outcome>>> running;
    // Holds on to the requests while their transfers run, and lets responseStatus be read at the
    // end.
    std::vector<Ref<HTTPRequest>> keep;
    for (auto& c : cases) {
        auto r = make<HTTPRequest>();
        r->timeout = c.timeout;
        keep.push_back(r);
        // The loads are started together before any pumping, so the test takes as long as the
        // slowest case and not the sum.
        running.push_back({&c, watch(r->loadData(server.url(c.path)))});
    }
    ASSERT_TRUE(pumpUntil([&] {
        for (auto& [c, o] : running)
            if (!o->settled) return false;
        return true;
    }));
    for (auto& [c, o] : running) {
        SCOPED_TRACE(c->path);
        EXPECT_FALSE(o->complete);
        EXPECT_FALSE(o->error.empty());
        // An empty expected text only demands that there is some message.
        if (*c->error) {
            EXPECT_EQ(o->error, c->error);
        }
        EXPECT_GE(o->elapsedMs, c->minMs);
        EXPECT_LE(o->elapsedMs, c->maxMs);
    }
    // Index 0 is the /status/404 case, so this line depends on the order of the table. The status
    // is there although the load failed.
    EXPECT_EQ(keep[0]->responseStatus, 404);
}

TEST_F(NativeHTTPRequestTest, DroppedConnectionFails) {
    // Set before the load starts, because the raw listener looks at the flag once it has accepted
    // a connection.
    server.dropMode = true;
    auto r = make<HTTPRequest>();
    auto o = run(r->loadData(server.rawUrl("/x")));
    EXPECT_FALSE(o->complete);
    EXPECT_FALSE(o->error.empty());
}

TEST_F(NativeHTTPRequestTest, SuccessesDeliverExactlyTheBody) {
    struct Case {
        const char* path;
        bool binary;
        String body;
    } cases[] = {
        {"/text/a", false, "hello a"},
        {"/redirect", true, "hello redirected"},  // not the longer body of the 302
        {"/bom", false, "h\xC3\xA9llo"},
        {"/trickle", true, "abcdefghijklmnopqrst"},  // takes twice the time-out, never stalls
        {"/text/a b/\xC3\xA9", false, "hello a b/\xC3\xA9"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.path);
        // No time-out is set, so the fixture's 1000 ms apply. /trickle runs for about 1.9 seconds
        // and still succeeds, because a byte every 100 ms counts as progress: the limit is on
        // silence, not on total time.
        auto r = make<HTTPRequest>();
        auto o = run(r->loadData(server.url(c.path), c.binary));
        ASSERT_TRUE(o->complete) << o->error;
        // Text loads deliver a string, without the byte-order mark; binary loads deliver a
        // ByteArray. In the last case the path is percent-encoded for the request and the server
        // answers with its decoded form.
        EXPECT_EQ(c.binary ? bytesOf(o->value) : o->value.toString(), c.body);
        if (c.binary) {
            EXPECT_EQ(o->value.as<ByteArray>()->get_position(), 0u);
        }
        EXPECT_EQ(r->responseStatus, 200);
    }
}

TEST_F(NativeHTTPRequestTest, SeventeenLoadsRunSixteenAtATimeWithMonotoneProgress) {
    std::vector<Ref<HTTPRequest>> keep;
    std::vector<std::shared_ptr<Outcome>> slow, big;
    std::vector<int64_t> starts;
    int64_t firstEnd = 0;
    for (int i = 0; i < 17; ++i) {
        keep.push_back(make<HTTPRequest>());
        keep.back()->timeout = 10000;  // the small test server's accept queue may delay a connect
        // Each reply takes 600 ms, long enough for the first sixteen loads to overlap while the
        // seventeenth waits.
        auto f = keep.back()->loadData(server.url("/slow/600"));
        // Callbacks run inside pumpUntil on this thread, so plain locals captured by reference are
        // enough. Start times are appended as they happen, which makes the last element the latest
        // start.
        f->onStart([&] { starts.push_back(nowMs()); });
        // Keeps the time of the first load to end; later ones find firstEnd already set.
        f->onComplete([&](const Dynamic&) { if (!firstEnd) firstEnd = nowMs(); });
        slow.push_back(watch(f));
    }
    ASSERT_TRUE(pumpUntil([&] {
        for (auto& o : slow)
            if (!o->settled) return false;
        return true;
    }));
    for (auto& o : slow) EXPECT_TRUE(o->complete) << o->error;
    ASSERT_EQ(starts.size(), 17u);
    EXPECT_GE(starts.back(), firstEnd);  // the 17th started only when one had ended
    // An upper bound only, since a slow connect can keep the server from seeing all sixteen at
    // once.
    EXPECT_LE(server.maxConcurrent(), 16);
    // The engine's own count must be exact: the limit is reached and not passed, earlier tests in
    // the process included.
    EXPECT_EQ(TransferEngine::shared().peakRunning(), 16);

    for (int i = 0; i < 17; ++i) {
        keep.push_back(make<HTTPRequest>());
        keep.back()->timeout = 10000;
        big.push_back(watch(keep.back()->loadData(server.url("/bytes/3000000"))));
    }
    ASSERT_TRUE(pumpUntil([&] {
        for (auto& o : big)
            if (!o->settled) return false;
        return true;
    }));
    for (auto& o : big) {
        ASSERT_TRUE(o->complete) << o->error;
        EXPECT_EQ(o->value.as<ByteArray>()->size(), 3000000u);
        ASSERT_FALSE(o->progress.empty());
        // Neither the loaded count nor the total may fall from one report to the next.
        for (size_t i = 1; i < o->progress.size(); ++i) {
            EXPECT_GE(o->progress[i].first, o->progress[i - 1].first);
            EXPECT_GE(o->progress[i].second, o->progress[i - 1].second);
        }
        // The final report has to show the whole body, so that a progress display ends full.
        EXPECT_EQ(o->progress.back().first, 3000000);
        EXPECT_EQ(o->progress.back().second, 3000000);
    }
}

TEST_F(NativeHTTPRequestTest, HeaderLinesKeepOrderWithExpectFirstAndContentTypeLast) {
    std::vector<HTTPRequest::Header> h{{"X-B", "2"}, {"Content-Type", "text/x"}, {"X-A", "1"}};
    // A Content-Type among the headers wins over the argument, so "ignored" appears nowhere. It
    // also moves from the middle of the list to the end.
    EXPECT_EQ(NativeHTTPRequest::headerLines(h, String("ignored"), false, false),
              (std::vector<String>{"Expect: ", "X-B: 2", "X-A: 1", "Content-Type: text/x"}));
    struct Case {
        std::optional<String> contentType;
        bool hasData, formBody;
        std::vector<String> lines;
    } cases[] = {
        {std::nullopt, false, false, {"Expect: "}},
        {std::nullopt, true, false, {"Expect: ", "Content-Type: application/octet-stream"}},
        {std::nullopt, false, true, {"Expect: ", "Content-Type: application/x-www-form-urlencoded"}},
        {String("a/b"), true, true, {"Expect: ", "Content-Type: a/b"}},
    };
    // An explicit type is used whatever the two flags say. Without one, plain data becomes
    // octet-stream, a form body becomes urlencoded, and a request with neither gets no
    // Content-Type line.
    for (auto& c : cases) EXPECT_EQ(NativeHTTPRequest::headerLines({}, c.contentType, c.hasData, c.formBody), c.lines);

    // On the wire: in order, the content type once and last.
    auto r = make<HTTPRequest>();
    r->headers = h;
    // The raw listener is needed here because /echo shows only parsed headers, and their order
    // would be lost.
    auto o = run(r->loadData(server.rawUrl("/h")));
    ASSERT_TRUE(o->complete) << o->error;
    String raw = server.lastRawRequest();
    size_t b = raw.find("X-B: 2\r\n"), a = raw.find("X-A: 1\r\n"), ct = raw.find("Content-Type: text/x\r\n");
    ASSERT_NE(b, String::npos);
    ASSERT_NE(a, String::npos);
    ASSERT_NE(ct, String::npos);
    EXPECT_LT(b, a);
    EXPECT_LT(a, ct);
    // Searching from one past the first hit finds only a second Content-Type, which must not
    // exist.
    EXPECT_EQ(raw.find("Content-Type", ct + 1), String::npos);
    EXPECT_EQ(raw.find("Expect"), String::npos);  // the empty Expect suppresses 100-continue
    EXPECT_NE(raw.find("User-Agent: libcurl-agent/1.0\r\n"), String::npos);
}

TEST_F(NativeHTTPRequestTest, FormDataGoesToTheQueryForGetAndTheBodyOtherwise) {
    struct Case {
        const char* method;
        std::optional<String> headerType;
        String expected;
    } cases[] = {
        {"POST", std::nullopt, "POST\nContent-Type: application/x-www-form-urlencoded\nquery:\na%20b=1%262&c=%C3%A9"},
        {"POST", String("text/plain"), "POST\nContent-Type: text/plain\nquery:\na%20b=1%262&c=%C3%A9"},
        {"GET", std::nullopt, "GET\nquery:a%20b=1%262&c=%C3%A9\n"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(String(c.method) + " " + c.headerType.value_or("-"));
        auto r = make<HTTPRequest>();
        r->method = c.method;
        // Names and values are encoded one by one: "a b" becomes a%20b, and the ampersand in "1&2"
        // becomes %26 so that it cannot split the pair.
        r->formData = {{"a b", "1&2"}, {"c", "\xC3\xA9"}};
        // The caller's type takes the place of the form default. /echo prints each Content-Type
        // header it gets, so sending both would add a line and fail the comparison.
        if (c.headerType) r->headers.push_back({"Content-Type", *c.headerType});
        auto o = run(r->loadText(server.url("/echo")));
        ASSERT_TRUE(o->complete) << o->error;
        // For GET the pairs stand in the query line and the body after it is empty; for POST it is
        // the other way round.
        EXPECT_EQ(o->value.toString(), c.expected);
    }
}

TEST_F(NativeHTTPRequestTest, LocalFiles) {
    fs::path file = _dir / "desc.xml", empty = _dir / "empty.txt";
    std::ofstream(file, std::ios::binary) << "\xEF\xBB\xBF<a/>";
    // Opening the stream is what creates the file; nothing is written to it.
    std::ofstream(empty, std::ios::binary).flush();
    // The query is cut off before the file is opened, and it is missing from the error text as
    // well. An empty file fails with the same message as an absent one.
    struct Case {
        String uri;
        bool ok;
        String result;
    } cases[] = {
        {file.string() + "?v=2", true, "<a/>"},
        {(_dir / "missing.xml").string() + "?v=2", false, "Cannot load file: " + (_dir / "missing.xml").string()},
        {empty.string(), false, "Cannot load file: " + empty.string()},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.uri);
        auto r = make<HTTPRequest>();
        auto o = run(r->loadText(c.uri));
        EXPECT_EQ(o->complete, c.ok);
        EXPECT_EQ(c.ok ? o->value.toString() : o->error, c.result);
    }
    // Binary loads keep the byte-order mark: it is content there.
    auto r = make<HTTPRequest>();
    auto o = run(r->loadData(file.string()));
    EXPECT_EQ(bytesOf(o->value), "\xEF\xBB\xBF<a/>");

    // Text is well-formed UTF-8, each maximal ill-formed subpart one U+FFFD; binary loads
    // keep the bytes.
    std::string bytes, text;
    for (const auto& c : utf8cases::all()) {
        // The bar ends each case. Being plain ASCII it cannot continue a broken sequence, so an
        // ill-formed tail does not merge with the next case's bytes.
        bytes += c.bytes + "|";
        text += c.text + "|";
    }
    fs::path mixed = _dir / "mixed.txt";
    std::ofstream(mixed, std::ios::binary) << bytes;
    o = run(make<HTTPRequest>()->loadText(mixed.string()));
    ASSERT_TRUE(o->complete) << o->error;
    EXPECT_EQ(o->value.toString(), text);
    o = run(make<HTTPRequest>()->loadData(mixed.string()));
    EXPECT_EQ(bytesOf(o->value), bytes);
}

TEST_F(NativeHTTPRequestTest, CacheSettingsAndFilters) {
    String prefix = server.url("/");
    EXPECT_FALSE(NativeHTTPRequest::shouldCache(prefix + "a.png"));  // off at start
    NativeHTTPRequest::setCachePath((_dir / "cache").string());
    // The stored setting gains a trailing slash, and setting it creates the directory.
    EXPECT_EQ(*NativeHTTPRequest::getCachePathSetting(), (_dir / "cache").string() + "/");
    EXPECT_TRUE(fs::is_directory(_dir / "cache"));
    EXPECT_FALSE(NativeHTTPRequest::shouldCache(prefix + "a.png"));  // no filters yet
    NativeHTTPRequest::addCacheFilter(prefix, {".png"});
    // Adding the same filter twice must leave the answers below unchanged.
    NativeHTTPRequest::addCacheFilter(prefix, {".png"});
    struct Case {
        String url;
        bool cached;
    } cases[] = {
        {prefix + "a.png", true},
        {prefix + "a.png?version=12", true},
        {prefix + "a.png?version=1&x=2", true},
        {prefix + "a.png?v=1", false},
        {prefix + "a.jpg?version=1", false},
        {"http://elsewhere/a.png", false},
    };
    // A query that begins with version= does not hide the .png suffix, even with more parameters
    // after it, while ?v=1 does. The prefix and the extension must both match.
    for (auto& c : cases) EXPECT_EQ(NativeHTTPRequest::shouldCache(c.url), c.cached) << c.url;
    EXPECT_EQ(NativeHTTPRequest::getCachePath(prefix + "a.png"),
              (_dir / "cache").string() + "/" + Md5::hex(prefix + "a.png") + ".TrvCache");
    // Spaces alone are refused just like the empty address, with the same message.
    for (const char* blank : {"", "   "}) {
        try {
            NativeHTTPRequest::addCacheFilter(String(blank), {".x"});
            ADD_FAILURE() << "no throw";
        } catch (const DynamicException& e) {
            EXPECT_STREQ(e.what(), "url == null || url.length == 0");
        }
    }
    EXPECT_THROW(NativeHTTPRequest::decodeCache({1, 2, 3}), DynamicException);
    std::vector<uint8_t> body(100000);
    // Integer division gives 0, 2, 4, 7 and so on, cut to a byte, so misplaced bytes are likely to
    // show after the round trip.
    for (size_t i = 0; i < body.size(); ++i) body[i] = uint8_t(i * 7 / 3);
    EXPECT_EQ(NativeHTTPRequest::decodeCache(NativeHTTPRequest::encodeCache(body)), body);
}

TEST_F(NativeHTTPRequestTest, CachedUrlIsServedFromDiskAndADamagedCopyIsDropped) {
    NativeHTTPRequest::setCachePath((_dir / "cache").string());
    NativeHTTPRequest::addCacheFilter(server.url("/"), {".png"});
    // The route takes its size from the digits and ignores the extension, while the .png makes the
    // address fit the filter.
    String url = server.url("/bytes/70000.png?version=3");
    // The hash covers the whole address with its query, so ?version=4 would be stored in a file of
    // its own.
    String cacheFile = (_dir / "cache").string() + "/" + Md5::hex(url) + ".TrvCache";

    auto r = make<HTTPRequest>();
    r->timeout = 10000;
    auto first = run(r->loadData(url));
    ASSERT_TRUE(first->complete) << first->error;
    String body = bytesOf(first->value);
    ASSERT_EQ(body.size(), 70000u);
    // The file is already in place when completion has been delivered; the test does not wait for
    // it.
    ASSERT_TRUE(fs::exists(cacheFile));
    std::ifstream in(cacheFile, std::ios::binary);
    std::vector<uint8_t> stored((std::istreambuf_iterator<char>(in)), {});
    // The file holds the encoded form, so it has to be decoded before it is compared with the
    // body.
    EXPECT_EQ(NativeHTTPRequest::decodeCache(stored), std::vector<uint8_t>(body.begin(), body.end()));
    EXPECT_EQ(server.hits("/bytes/70000.png"), 1);

    auto second = run(r->loadData(url));
    ASSERT_TRUE(second->complete) << second->error;
    EXPECT_EQ(bytesOf(second->value), body);
    EXPECT_EQ(server.hits("/bytes/70000.png"), 1);  // nothing sent

    std::ofstream(cacheFile, std::ios::binary | std::ios::trunc) << "not deflate at all";
    auto damaged = run(r->loadData(url));
    // A copy that cannot be decoded fails this load instead of falling back to the server. The
    // file is removed, so the next load fetches again.
    EXPECT_FALSE(damaged->complete);
    EXPECT_FALSE(fs::exists(cacheFile));
    auto again = run(r->loadData(url));
    ASSERT_TRUE(again->complete) << again->error;
    EXPECT_EQ(bytesOf(again->value), body);
    // Four loads, two requests: the first filled the cache and the fourth filled it again.
    EXPECT_EQ(server.hits("/bytes/70000.png"), 2);
    // No temporary file left beside the cache file.
    int files = 0;
    for (auto& e : fs::directory_iterator(_dir / "cache")) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(NativeHTTPRequestTest, AbandonedLoadDoesNotDisturbTheNextOne) {
    auto r = make<HTTPRequest>();
    r->timeout = 800;
    auto stalled = watch(r->loadData(server.url("/stall")));
    // The same request object starts a second load while the first is still running. The time-out
    // belongs to each load from its start, so this change must not reach the stalled one.
    r->timeout = 5000;
    auto retried = watch(r->loadData(server.url("/slow/2500")));
    ASSERT_TRUE(pumpUntil([&] { return stalled->settled && retried->settled; }));
    EXPECT_EQ(stalled->error, "Timeout was reached");
    EXPECT_TRUE(retried->complete) << retried->error;
    EXPECT_EQ(retried->value.as<ByteArray>() ? bytesOf(retried->value) : "", "slow");
    // The stalled load ends after about 800 ms and the retry not before 2500. Had the first taken
    // over the new 5000 ms, it would end last and this would fail.
    EXPECT_LT(stalled->elapsedMs, retried->elapsedMs);
}

TEST_F(NativeHTTPRequestTest, HugeContentLengthAllocatesNothingBig) {
    rusage before{}, after{};
    // ru_maxrss is the peak of the whole process, so the difference below shows growth beyond what
    // was reached before.
    getrusage(RUSAGE_SELF, &before);
    std::vector<Ref<HTTPRequest>> keep;
    std::vector<std::shared_ptr<Outcome>> all;
    for (int i = 0; i < 8; ++i) {
        keep.push_back(make<HTTPRequest>());
        keep.back()->timeout = 10000;
        all.push_back(watch(keep.back()->loadData(server.url("/huge"))));
    }
    ASSERT_TRUE(pumpUntil([&] {
        for (auto& o : all)
            if (!o->settled) return false;
        return true;
    }));
    getrusage(RUSAGE_SELF, &after);
    for (auto& o : all) EXPECT_FALSE(o->complete);
    // Eight replies announce almost 100 GB each, yet memory may grow by less than 100 MiB: room
    // must follow the bytes that arrive, not the announced length.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 100 * 1024);  // KiB
}

TEST_F(NativeHTTPRequestTest, BodiesArriveWholeWithOrWithoutTheirLength) {
    struct Case {
        std::string path;
        size_t size;
    } cases[] = {
        {"/bytes/5000000", 5000000},             // announced: placed once, in huge pages
        {"/chunked/300000", 300000},             // not announced: grows as it arrives
        {"/chunked/5000000", 5000000},           // not announced, past a huge page
        {"/redirect-chunked/5000000", 5000000},  // only the 302 before it announced a length
        {"/bytes/1", 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto r = make<HTTPRequest>();
        r->timeout = 10000;
        auto o = run(r->loadData(server.url(c.path)));
        ASSERT_TRUE(o->complete) << o->error;
        auto* b = o->value.as<ByteArray>();
        ASSERT_NE(b, nullptr);
        // Stops here on a wrong size, since the loop below reads c.size bytes without further
        // checks.
        ASSERT_EQ(b->size(), c.size);
        size_t wrong = 0;
        // Counts the wrong bytes and checks the sum once, which avoids millions of separate
        // expectations.
        for (size_t i = 0; i < c.size; ++i) wrong += b->data()[i] != uint8_t(i & 0xFF);
        EXPECT_EQ(wrong, 0u);
    }
}

TEST_F(NativeHTTPRequestTest, HeadReplyHoldsNoRoomForTheBodyItAnnounces) {
    auto r = make<HTTPRequest>();
    // The reply to HEAD carries the Content-Length of the full body, 20000000 here, but no body
    // follows.
    r->method = "HEAD";
    r->timeout = 10000;  // the test server makes the whole body before it answers
    auto o = run(r->loadData(server.url("/bytes/20000000")));
    ASSERT_TRUE(o->complete) << o->error;
    auto* b = o->value.as<ByteArray>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->size(), 0u);
    // The size alone would not show memory reserved for the announced length, so the capacity must
    // stay below 1 MiB too.
    EXPECT_LT(b->bytes().capacity(), size_t(1) << 20);
}

TEST_F(NativeHTTPRequestTest, LaterLoadsReuseTheConnectionsOfEarlierOnes) {
    // Two rounds of 16 overlapping loads: the second finds the 16 connections of the first.
    std::vector<Ref<HTTPRequest>> keep;
    for (int round = 0; round < 2; ++round) {
        std::vector<std::shared_ptr<Outcome>> all;
        for (int i = 0; i < 16; ++i) {
            keep.push_back(make<HTTPRequest>());
            keep.back()->timeout = 10000;
            // The 200 ms replies make the loads of a round overlap, so within the first round they
            // cannot simply take turns on a few connections. The second round starts as soon as
            // the first has ended, before the server's one-second idle limit closes them.
            all.push_back(watch(keep.back()->loadData(server.url("/slow/200"))));
        }
        ASSERT_TRUE(pumpUntil([&] {
            for (auto& o : all)
                if (!o->settled) return false;
            return true;
        }));
        for (auto& o : all) EXPECT_TRUE(o->complete) << o->error;
    }
    EXPECT_LE(server.connections(), 16);
}

TEST_F(NativeHTTPRequestTest, CredentialedLoadsShareOneOwnerOnlyCookieFile) {
    fs::path old = fs::current_path();
    fs::create_directories(_dir / "assets");
    // The cookie file is named relative to the working directory, so the test moves into its own
    // directory for as long as the loads run.
    fs::current_path(_dir);
    std::vector<Ref<HTTPRequest>> keep;
    std::vector<std::shared_ptr<Outcome>> all;
    for (int i = 0; i < 8; ++i) {
        keep.push_back(make<HTTPRequest>());
        keep.back()->withCredentials = true;
        keep.back()->timeout = 10000;
        all.push_back(watch(keep.back()->loadData(server.url("/cookie/c" + std::to_string(i)))));
    }
    bool done = pumpUntil([&] {
        for (auto& o : all)
            if (!o->settled) return false;
        return true;
    });
    // Goes back before the assertion: a failed ASSERT returns at once and would leave the process
    // inside a directory that TearDown removes.
    fs::current_path(old);
    ASSERT_TRUE(done);
    for (auto& o : all) EXPECT_TRUE(o->complete) << o->error;
    fs::path jar = _dir / "assets" / "tempCookie.txt";
    struct stat st{};
    ASSERT_EQ(::stat(jar.c_str(), &st), 0);
    // 0600 is read and write for the owner and nothing for group or others, as the file holds
    // session cookies.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::ifstream in(jar);
    String text((std::istreambuf_iterator<char>(in)), {});
    // Name and value are separated by a tab in the cookie file. All eight cookies, c0 to c7, must
    // be there, so loads that end close together may not overwrite each other's entries.
    for (int i = 0; i < 8; ++i) EXPECT_NE(text.find("c" + std::to_string(i) + "\tv"), String::npos) << text;
}

// Works on strings alone, so it goes without the fixture and its server.
TEST(NativeHTTPRequestText, UrlEncodings) {
    struct Case {
        String in, out;
    } paths[] = {
        {"http://h/a b/\xC3\xA9?x=1%20", "http://h/a%20b/%C3%A9?x=1%20"},
        {"http://h/100%", "http://h/100%25"},
        {"http://h/%zz/ok", "http://h/%25zz/ok"},
        {"http://h/plain/path.png?version=3", "http://h/plain/path.png?version=3"},
    };
    // Escapes that are already valid stay as they are, so %20 is not encoded twice. A percent sign
    // without two hex digits after it becomes %25: "100%" gives "100%25" and "%zz" gives "%25zz".
    for (auto& c : paths) EXPECT_EQ(NativeHTTPRequest::encodeUrlPath(c.in), c.out);
    // Encodes a single component, so the slash is escaped here, unlike in encodeUrlPath. The tilde
    // becomes %7E, while ! ' ( ) * - . and _ stay.
    EXPECT_EQ(NativeHTTPRequest::urlEncode("aZ09!'()*-._ ~/"), "aZ09!'()*-._%20%7E%2F");
}
