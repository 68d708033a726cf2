/*
 * Runs URLLoader against the fixture's LoopbackServer and against files on disk, and compares the
 * exact order of events and the resulting data. The tests share one path: listen() attaches
 * recording listeners before load(), pumpUntil() turns the event loop until the log holds an
 * outcome, and only then are the log and loader->data read. Listeners and test body share one log
 * through a shared pointer, so a test that reuses a loader has to clear the log between loads. The
 * fixture replaces the global request timeout for the length of each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "kit/app/HTTPRequest.h"
#include "kit/utils/ByteArray.h"
#include "kit/events/HTTPStatusEvent.h"
#include "kit/events/IOErrorEvent.h"
#include "kit/events/ProgressEvent.h"
#include "kit/events/SecurityErrorEvent.h"
#include "kit/net/URLLoader.h"
#include "kit/net/URLLoaderDataFormat.h"
#include "kit/net/URLRequest.h"
#include "kit/net/URLRequestHeader.h"
#include "kit/net/URLVariables.h"
#include "platform/LoopbackServer.h"

namespace fs = std::filesystem;

namespace {
// Records every event of a loader as "type" or "type:detail".
struct URLLoaderLog {
    std::vector<String> events;
    std::vector<std::pair<double, double>> progress;
    // True once an outcome has been logged. Errors carry text after the type, so they are matched
    // by prefix: rfind(x, 0) == 0 means "starts with x". The whole log is scanned, so an outcome
    // left from an earlier load counts too.
    bool settled() const {
        for (auto& e : events)
            if (e == "complete" || e.rfind("ioError", 0) == 0 || e.rfind("securityError", 0) == 0) return true;
        return false;
    }
};

// Must run before load() to catch "open". Each listener holds its own reference to the log, so the
// log stays valid even if the caller lets go of it first.
std::shared_ptr<URLLoaderLog> listen(EventDispatcher* d) {
    auto log = std::make_shared<URLLoaderLog>();
    for (const char* type : {"open", "progress", "httpStatus", "complete", "ioError", "securityError"}) {
        d->addEventListener(type, closure([log](const DynArgs& args) {
            Event* e = args[0].as<Event>();
            String entry = e->type;
            // Details are chosen by the event's class, not its type string: status 404 gives
            // "httpStatus:404", and an error with text "nope" and ID 2032 gives
            // "ioError:nope#2032".
            if (auto* s = dynamic_cast<HTTPStatusEvent*>(e)) entry += ":" + std::to_string(s->status);
            if (auto* err = dynamic_cast<ErrorEvent*>(e)) entry += ":" + err->text + "#" + std::to_string(err->get_errorID());
            if (auto* p = dynamic_cast<ProgressEvent*>(e)) log->progress.push_back({p->bytesLoaded, p->bytesTotal});
            // A run of progress events is logged as one entry, because how many arrive depends on
            // how the bytes are split up. The counts of each one are still kept in log->progress.
            if (e->type != "progress" || log->events.empty() || log->events.back() != "progress") log->events.push_back(entry);
            return Dynamic();
        }));
    }
    return log;
}

class URLLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The default is static and so outlives the test; TearDown puts it back for whatever runs
        // next in the process.
        _saved = HTTPRequest::defaultTimeout;
        HTTPRequest::defaultTimeout = 10000;
    }
    void TearDown() override { HTTPRequest::defaultTimeout = _saved; }
    LoopbackServer server;
    int _saved = 0;
};
}  // namespace

TEST_F(URLLoaderTest, EventsArriveLaterInOrder) {
    // An error case has no httpStatus-to-complete step, and the refused redirect reports its 302
    // without any progress first.
    struct Case {
        const char* path;
        const char* format;
        std::vector<String> events;
        // Empty means the text is not compared, as in the two failing cases.
        String data;  // text form of data, or the bytes
    } cases[] = {
        {"/text/a", "text", {"open", "progress", "httpStatus:200", "complete"}, "hello a"},
        {"/bom", "text", {"open", "progress", "httpStatus:200", "complete"}, "h\xC3\xA9llo"},
        {"/bytes/300", "binary", {"open", "progress", "httpStatus:200", "complete"}, ""},
        {"/status/404", "text", {"open", "progress", "httpStatus:404", "ioError:nope#2032"}, ""},
        {"/redirect-file", "text", {"open", "httpStatus:302", "securityError:Unsupported protocol#2048"}, ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto loader = make<URLLoader>();
        loader->dataFormat = c.format;
        auto log = listen(loader.get());
        loader->load(make<URLRequest>(server.url(c.path)).get());
        EXPECT_TRUE(log->events.empty());  // nothing inside load
        // Stops the test on a timeout, since the checks below would otherwise compare a
        // half-filled log.
        ASSERT_TRUE(pumpUntil([&] { return log->settled(); }));
        EXPECT_EQ(log->events, c.events);
        if (String(c.format) == "binary") {
            auto* b = loader->data.as<ByteArray>();
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->size(), 300u);
            // The array is handed over rewound, so a reader starts at the first byte.
            EXPECT_EQ(b->get_position(), 0u);
            // The expected byte is its index modulo 256: 299 & 0xFF is 43.
            EXPECT_EQ(b->bytes()[299], 299 & 0xFF);
            EXPECT_EQ(log->progress.back(), std::make_pair(300.0, 300.0));
        } else if (!c.data.empty()) {
            EXPECT_EQ(loader->data.toString(), c.data);
        }
    }
}

TEST_F(URLLoaderTest, LoadsAgainAfterAFailureAndCloseSilences) {
    auto loader = make<URLLoader>();
    auto log = listen(loader.get());
    loader->load(make<URLRequest>(server.url("/status/500")).get());
    ASSERT_TRUE(pumpUntil([&] { return log->settled(); }));
    EXPECT_EQ(log->events.back(), "ioError:boom#2032");
    // Without this, the old ioError would make settled() true at once and the second load would
    // not be waited for.
    log->events.clear();
    loader->load(make<URLRequest>(server.url("/text/again")).get());
    ASSERT_TRUE(pumpUntil([&] { return log->settled(); }));
    EXPECT_EQ(log->events.back(), "complete");
    EXPECT_EQ(loader->data.toString(), "hello again");

    // A closed load says nothing more, and a new load on the same loader is unaffected.
    log->events.clear();
    loader->load(make<URLRequest>(server.url("/slow/300")).get());
    // Closes before the loop has been pumped, so the slow load is still under way when the next
    // one starts on the same loader.
    loader->close();
    loader->load(make<URLRequest>(server.url("/text/after")).get());
    ASSERT_TRUE(pumpUntil([&] { return log->settled(); }));
    // The condition is never true, so this pumps for the full limit and gives a late event of the
    // closed load the chance to show up in the count below.
    pumpUntil([] { return false; }, 500);
    EXPECT_EQ(std::count(log->events.begin(), log->events.end(), "complete"), 1);
    EXPECT_EQ(loader->data.toString(), "hello after");
}

TEST_F(URLLoaderTest, LocalFilesRelativeToTheWorkingDirectory) {
    // The process ID keeps test processes running side by side out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("urlloader-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is loaded. The three leading bytes are a UTF-8 byte order mark, which the
    // expected text "<r/>" no longer has.
    std::ofstream(dir / "rORIDI.xml", std::ios::binary) << "\xEF\xBB\xBF<r/>";
    fs::path old = fs::current_path();
    fs::current_path(dir);
    // Local files give neither httpStatus nor progress. The query is cut off before the file is
    // looked up: "missing.xml?x=1" is reported as "missing.xml".
    struct Case {
        const char* path;
        std::vector<String> events;
    } cases[] = {
        {"rORIDI.xml", {"open", "complete"}},
        {"missing.xml?x=1", {"open", "ioError:Cannot load file: missing.xml#2032"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto loader = make<URLLoader>();
        auto log = listen(loader.get());
        loader->load(make<URLRequest>(c.path).get());
        // EXPECT rather than ASSERT, because an early return would skip the lines at the end that
        // restore the working directory, which the whole process shares.
        EXPECT_TRUE(pumpUntil([&] { return log->settled(); }));
        EXPECT_EQ(log->events, c.events);
        if (c.events.back() == "complete") {
            EXPECT_EQ(loader->data.toString(), "<r/>");
        }
    }
    fs::current_path(old);
    fs::remove_all(dir);
}

TEST_F(URLLoaderTest, RequestHeadersAndVariables) {
    auto req = make<URLRequest>(server.url("/echo"));
    req->method = "POST";
    auto vars = make<URLVariables>("b=2&a=x%20y");
    req->data = Dynamic(vars);
    req->requestHeaders->push(Dynamic(make<URLRequestHeader>("X-One", "1")));
    auto loader = make<URLLoader>();
    auto log = listen(loader.get());
    loader->load(req.get());
    ASSERT_TRUE(pumpUntil([&] { return log->settled(); }));
    // The request sets no content type itself; the form type comes from sending URLVariables as
    // data. The body keeps the order in which the variables were given, b before a.
    EXPECT_EQ(loader->data.toString(), "POST\nContent-Type: application/x-www-form-urlencoded\nquery:\nb=2&a=x%20y");

    // Variables format decodes the reply.
    auto vloader = make<URLLoader>();
    vloader->dataFormat = URLLoaderDataFormat::VARIABLES;
    auto vlog = listen(vloader.get());
    auto get = make<URLRequest>(server.url("/echo"));
    vloader->load(get.get());
    ASSERT_TRUE(pumpUntil([&] { return vlog->settled(); }));
    // "GET\nquery:\n" has no "=": a decoding error, reported as ioError.
    EXPECT_EQ(vlog->events.back(),
              "ioError:The String passed to URLVariables.decode() must be a URL-encoded query string containing "
              "name/value pairs.#2101");

    // A repeated name keeps both values, written next to each other, and "+" decodes to a space
    // that is written back as %20.
    auto parsed = make<URLVariables>("a=1&b=x+y&a=2");
    EXPECT_EQ(parsed->toString(), "a=1&a=2&b=x%20y");
}
