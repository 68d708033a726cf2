// Loading an image by URL request: local paths and "file:" URLs (percent-decoded) and
// http through the transfers; every failure arrives as one "ioError", never inside load.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <chrono>
#include <cstdio>
#include <thread>
#include "kit/app/TransferEngine.h"
#include "kit/display/Bitmap.h"
#include "kit/display/BitmapData.h"
#include "kit/events/IOErrorEvent.h"
#include "kit/display/ImageDecoder.h"
#include "kit/display/Loader.h"
#include "kit/utils/MainThreadQueue.h"
#include "kit/net/URLRequest.h"
#include "platform/LoopbackServer.h"
#include "runtime/Exception.h"
#include "runtime/Function.h"

namespace {
// Transfer records and main-thread posts until done holds or five seconds pass.
bool pumpLoads(const std::function<bool()>& done) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        // Gives up with false after five seconds, so the ASSERT_TRUE of a caller ends the test
        // instead of hanging.
        if (std::chrono::steady_clock::now() > end) return false;
        // Transfers are drained first, so anything they post to the main-thread queue can run in
        // the same pass.
        TransferEngine::drainMainThread();
        MainThreadQueue::drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// "complete" or "ioError" as seen on the loader's info.
struct Outcome {
    String seen;
    // Both closures capture this, so an Outcome must stay where it was built and outlive the
    // events of its loader. Text is appended rather than set, which lets a repeated event show up
    // as a longer string.
    explicit Outcome(Loader* l) {
        l->get_contentLoaderInfo()->addEventListener(Event::COMPLETE, closure([this](const DynArgs&) {
            seen += "complete";
            return Dynamic();
        }));
        l->get_contentLoaderInfo()->addEventListener(IOErrorEvent::IO_ERROR, closure([this](const DynArgs&) {
            seen += "ioError";
            return Dynamic();
        }));
    }
};
}  // namespace

TEST(LoaderURLRequest, LocalPathsAndFileUrlsArePercentDecoded) {
    Ref<BitmapData> src = make<BitmapData>(3, 2, true, 0xFF112233);
    std::vector<uint8_t> png;
    String err;
    ASSERT_TRUE(ImageDecoder::encodePng(src.get(), png, err));
    String dir = String(ORVANA_BINARY_DIR) + "/test-output";
    // The result is ignored because the directory may be left from an earlier run; the check on
    // fopen below catches a directory that could not be made.
    mkdir(dir.c_str(), 0755);
    String path = dir + "/载入 图.png";
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(png.data(), 1, png.size(), f);
    fclose(f);
    // "载入 图.png" percent-encoded.
    String encoded = dir + "/%E8%BD%BD%E5%85%A5%20%E5%9B%BE.png";
    // The same file in five spellings: the plain path, the encoded path, two forms of the scheme
    // before encoded text, and an upper-case scheme before a raw space and raw UTF-8.
    const String urls[] = {path, encoded, "file://" + encoded, "file:" + encoded, "FILE://" + path};
    for (const String& url : urls) {
        SCOPED_TRACE(url);
        Ref<Loader> l = make<Loader>();
        Outcome o(l.get());
        l->load(make<URLRequest>(url).get());
        EXPECT_EQ(o.seen, "");
        ASSERT_TRUE(pumpLoads([&] { return !o.seen.empty(); }));
        EXPECT_EQ(o.seen, "complete");
        auto* b = dynamic_cast<Bitmap*>(l->get_content());
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->get_bitmapData()->getPixel32(2, 1), 0xFF112233u);
        // The info keeps the URL as it was given, not the decoded path.
        EXPECT_EQ(l->get_contentLoaderInfo()->url, url);
    }
    std::remove(path.c_str());
    // A null request throws at once, unlike a load that fails, which reports later by event.
    EXPECT_THROW(make<Loader>()->load(nullptr), DynamicException);
}

TEST(LoaderURLRequest, FailuresArriveAsOneIoError) {
    LoopbackServer server;
    server.dropMode = true;
    const String urls[] = {
        server.url("/status/404"),     // an error page
        server.url("/bytes/64"),       // bytes that are no image
        server.rawUrl("/dropped"),     // the connection closes without a byte
        String(ORVANA_BINARY_DIR) + "/test-output/%E6%B2%A1%E6%9C%89.png",  // no such file
        "file:///nonexistent/dir/x.png",
    };
    for (const String& url : urls) {
        SCOPED_TRACE(url);
        Ref<Loader> l = make<Loader>();
        Outcome o(l.get());
        l->load(make<URLRequest>(url).get());
        EXPECT_EQ(o.seen, "");
        ASSERT_TRUE(pumpLoads([&] { return !o.seen.empty(); }));
        // One more wait and drain after the first event: a second failure would turn seen into
        // "ioErrorioError" and break the comparison.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        TransferEngine::drainMainThread();
        MainThreadQueue::drain();
        EXPECT_EQ(o.seen, "ioError");
        EXPECT_EQ(l->get_content(), nullptr);
    }
}
