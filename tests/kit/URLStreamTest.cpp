/*
 * Checks that URLStream makes bytes readable while a load is still running, and that an HTTP error
 * body is not offered as content. Listeners read the stream during each progress event and record
 * into locals of the test, while pumpUntil() drives the load until the awaited event has been
 * seen. The fixture swaps the global request timeout and restores it afterwards.
 */
#include <gtest/gtest.h>

#include "kit/app/HTTPRequest.h"
#include "kit/events/IOErrorEvent.h"
#include "kit/events/ProgressEvent.h"
#include "kit/net/URLRequest.h"
#include "kit/net/URLStream.h"
#include "platform/LoopbackServer.h"

namespace {
class URLStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        _saved = HTTPRequest::defaultTimeout;
        HTTPRequest::defaultTimeout = 10000;
    }
    void TearDown() override { HTTPRequest::defaultTimeout = _saved; }
    LoopbackServer server;
    int _saved = 0;
};
}  // namespace

TEST_F(URLStreamTest, BytesAreReadableAtEachProgressAndAllBeforeComplete) {
    struct Case {
        const char* path;
        size_t size;
    } cases[] = {{"/bytes/2000000", 2000000}, {"/trickle", 20}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto stream = make<URLStream>();
        // Set before load() and checked again at the end, so a load must not reset the byte order.
        stream->set_endian("littleEndian");
        String read;
        std::vector<String> events;
        double lastLoaded = 0;
        bool ordered = true;
        // The lambda captures this iteration's locals by reference, so it may run only while the
        // iteration lasts.
        stream->addEventListener("progress", closure([&](const DynArgs& args) {
            auto* p = args[0].as<ProgressEvent>();
            // Two rules are folded into one flag: bytesLoaded never goes down, and after draining,
            // the bytes read so far equal it exactly. If an event reports 8 loaded after 5 were
            // read, precisely 3 more must be available.
            if (p->bytesLoaded < lastLoaded) ordered = false;
            lastLoaded = p->bytesLoaded;
            while (stream->get_bytesAvailable() > 0) read += char(stream->readUnsignedByte());
            if (double(read.size()) != p->bytesLoaded) ordered = false;
            if (events.empty() || events.back() != "progress") events.push_back("progress");
            return Dynamic();
        }));
        stream->addEventListener("complete", closure([&](const DynArgs&) {
            events.push_back("complete");
            return Dynamic();
        }));
        stream->load(make<URLRequest>(server.url(c.path)).get());
        // Already connected when load() returns, before the loop has been pumped.
        EXPECT_TRUE(stream->get_connected());
        ASSERT_TRUE(pumpUntil([&] { return !events.empty() && events.back() == "complete"; }));
        // Runs of progress are collapsed, so this exact match also rules out progress after
        // complete.
        EXPECT_EQ(events, (std::vector<String>{"progress", "complete"}));
        EXPECT_TRUE(ordered);
        // Has to be an ASSERT: the index 1234567 below would be out of range on a short read.
        ASSERT_EQ(read.size(), c.size);
        if (c.size == 20) {
            EXPECT_EQ(read, "abcdefghijklmnopqrst");
        } else {
            // The expected value is the index modulo 256, here 135. The cast is needed because a
            // signed char would give -121.
            EXPECT_EQ(uint8_t(read[1234567]), 1234567 & 0xFF);
        }
        EXPECT_EQ(stream->get_endian(), "littleEndian");
        EXPECT_FALSE(stream->get_connected());
    }
}

TEST_F(URLStreamTest, ErrorPageIsNotContent) {
    auto stream = make<URLStream>();
    String error;
    bool progressed = false;
    stream->addEventListener("ioError", closure([&](const DynArgs& args) {
        error = args[0].as<IOErrorEvent>()->text;
        return Dynamic();
    }));
    stream->addEventListener("progress", closure([&](const DynArgs&) {
        progressed = true;
        return Dynamic();
    }));
    stream->load(make<URLRequest>(server.url("/status/404")).get());
    // The wait ends on a non-empty text, here the body of the 404 reply.
    ASSERT_TRUE(pumpUntil([&] { return !error.empty(); }));
    EXPECT_EQ(error, "nope");
    EXPECT_FALSE(progressed);
    EXPECT_EQ(stream->get_bytesAvailable(), 0u);
}
