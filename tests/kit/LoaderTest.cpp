/*
 * Checks that image loading reports its outcome through the main-thread queue, after the call that
 * started it has returned. One path feeds bytes in memory to a loader and listens on its info
 * object; the other reads a file and takes a callback. No frame loop runs here, so the queue has
 * to be drained by hand: a test starts its loads, then pumps until a captured variable shows that
 * something arrived.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <thread>
#include "kit/display/Bitmap.h"
#include "kit/utils/ByteArray.h"
#include "kit/events/IOErrorEvent.h"
#include "kit/display/ImageDecoder.h"
#include "kit/display/Loader.h"
#include "kit/utils/MainThreadQueue.h"
#include "runtime/Function.h"

namespace {

// Runs the main-thread queue until done or two seconds pass.
void loaderPumpUntil(const std::function<bool()>& done) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done() && std::chrono::steady_clock::now() < end) {
        MainThreadQueue::drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace

TEST(Loader, LoadBytesCompletesLaterWithABitmapOrReportsIoError) {
    Ref<BitmapData> src = make<BitmapData>(5, 3, true, 0xFF336699);
    std::vector<uint8_t> png;
    String err;
    ASSERT_TRUE(ImageDecoder::encodePng(src.get(), png, err));
    // A PNG opens with an 8-byte signature and a 25-byte header chunk, so a cut at 30 bytes leaves
    // even the header chunk incomplete.
    struct { const char* name; std::vector<uint8_t> bytes; bool ok; } cases[] = {
        {"png", png, true},
        {"truncated png", std::vector<uint8_t>(png.begin(), png.begin() + 30), false},
        {"garbage", {'G', 'I', 'F', '8', '9', 'a', 0, 0}, false},
    };
    for (auto& k : cases) {
        Ref<Loader> l = make<Loader>();
        String seen;
        l->get_contentLoaderInfo()->addEventListener(Event::COMPLETE, closure([&](const DynArgs&) {
            seen += "complete";
            return Dynamic();
        }));
        l->get_contentLoaderInfo()->addEventListener(IOErrorEvent::IO_ERROR, closure([&](const DynArgs&) {
            seen += "ioError";
            return Dynamic();
        }));
        Ref<ByteArray> bytes = make<ByteArray>(k.bytes);
        l->loadBytes(bytes.get());
        EXPECT_EQ(seen, "") << k.name;  // never inside the call
        loaderPumpUntil([&] { return !seen.empty(); });
        EXPECT_EQ(seen, k.ok ? "complete" : "ioError") << k.name;
        if (k.ok) {
            auto* b = dynamic_cast<Bitmap*>(l->get_content());
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->get_bitmapData()->get_width(), 5);
            // (4, 2) is the last pixel of the 5 by 3 image, so the whole picture has to arrive.
            EXPECT_EQ(b->get_bitmapData()->getPixel32(4, 2), 0xFF336699u);
            EXPECT_EQ(l->get_contentLoaderInfo()->get_content(), b);
        }
    }
}

TEST(Loader, BitmapFromAFileArrivesOnceAndNeverOnFailure) {
    Ref<BitmapData> src = make<BitmapData>(2, 2, false, 0xFF00FF00);
    std::vector<uint8_t> png;
    String err;
    ASSERT_TRUE(ImageDecoder::encodePng(src.get(), png, err));
    String path = String(ORVANA_BINARY_DIR) + "/loader-test.png";
    FILE* f = fopen(path.c_str(), "wb");
    fwrite(png.data(), 1, png.size(), f);
    fclose(f);
    int good = 0, bad = 0;
    // Counts only a non-null bitmap with the right pixel, so a count of 1 shows both a single good
    // call and correct content.
    Loader::loadBitmapData(path, [&](BitmapData* b) { good += b && b->getPixel32(1, 1) == 0xFF00FF00u; });
    Loader::loadBitmapData(path + ".missing", [&](BitmapData*) { ++bad; });
    loaderPumpUntil([&] { return good > 0; });
    // Leaves time for a second callback, or a late one for the missing file, which would spoil the
    // counts below.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    MainThreadQueue::drain();
    EXPECT_EQ(good, 1);
    EXPECT_EQ(bad, 0);
    remove(path.c_str());
}
