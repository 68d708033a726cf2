// The built-in skin adapter behind an asset: image files (named with spaces and Chinese
// letters), loopback http URLs and image bytes load into a smoothed Bitmap skin; missing
// files and garbage leave no skin; a late reply for a replaced name is dropped; an adapter
// mapped in the injector takes over.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>
#include <chrono>
#include <cstdio>
#include <thread>
#include "kit/app/TransferEngine.h"
#include "kit/display/Bitmap.h"
#include "kit/display/BitmapData.h"
#include "kit/utils/ByteArray.h"
#include "kit/display/ImageDecoder.h"
#include "kit/display/Shape.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "tests/ui/UiTestStage.h"
#include "ui/components/UIAsset.h"
#include "ui/components/supportClasses/DefaultSkinAdapter.h"
#include "ui/core/ISkinAdapter.h"
#include "ui/core/Injector.h"
#include "ui/events/UIEvent.h"

namespace {
// Answers every name with one shape of its own, and counts the requests.
class FixedAdapter : public Object, public virtual ISkinAdapter {
    RT_CLASS(FixedAdapter)
public:
    int requests = 0;
    Ref<Shape> shape = make<Shape>();
    // Answers within the call, unlike a load, so a test can look at the skin right after setting
    // the name. The name is passed back with the shape, so the asset can match the reply to its
    // request.
    void getSkin(const Dynamic& skinName, const Ref<Function>& compFunc, DisplayObject*) override {
        ++requests;
        compFunc->call({Dynamic(shape), skinName});
    }
};
}  // namespace
// Declares the interface and the method to the runtime's own type system, which C++ inheritance
// alone does not do.
RT_REGISTER_CLASS(FixedAdapter, "test.adapter.FixedAdapter", Object) {
    b.implements(ISkinAdapter::staticClass());
    RT_METHOD(getSkin);
}

namespace {
// Fully opaque, so the colour comes back from the PNG unchanged and can be compared exactly.
const uint32_t kPixel = 0xFF2080C0;

std::vector<uint8_t> pngBytes(int w, int h) {
    Ref<BitmapData> src = make<BitmapData>(w, h, true, kPixel);
    std::vector<uint8_t> png;
    String err;
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(ImageDecoder::encodePng(src.get(), png, err)) << err;
    return png;
}

// Frames and transfer records until done holds or timeoutMs passes; answers done().
bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    // Loads run in real time on other threads, so the limit is measured on the steady clock and
    // not in frames.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        // Replies are handed to the main thread first and the frame follows, so whatever they
        // change is validated in the same round. The short sleep leaves time to the loading
        // threads.
        TransferEngine::drainMainThread();
        uiTestStage()->frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class DefaultSkinAdapterTest : public ::testing::Test {
protected:
    void SetUp() override { clearUiTestStage(); }
    void TearDown() override { clearUiTestStage(); }
    // An asset on the stage whose "skinChanged" events are counted in changes.
    Ref<UIAsset> asset(int& changes) {
        auto a = make<UIAsset>();
        // The listener holds a reference to the caller's counter, so that variable has to outlive
        // any event the asset can still send.
        a->addEventListener(UIEvent::SKIN_CHANGED, make<Closure>([&changes](const DynArgs&) {
                                ++changes;
                                return Dynamic();
                            }));
        uiTestStage()->addChild(a.get());
        settleLayout();
        return a;
    }
    static String writeFile(const String& name, const std::vector<uint8_t>& bytes) {
        String dir = String(ORVANA_BINARY_DIR) + "/test-output";
        // The result is ignored because the directory usually exists already. Just the last level
        // is created, so the binary directory itself has to be there.
        mkdir(dir.c_str(), 0755);
        String path = dir + "/" + name;
        FILE* f = fopen(path.c_str(), "wb");
        EXPECT_NE(f, nullptr) << path;
        if (f) {
            fwrite(bytes.data(), 1, bytes.size(), f);
            fclose(f);
        }
        // The path comes back even if the file could not be written; the test is then already
        // marked as failed. Removing the file is up to the caller.
        return path;
    }
};

TEST_F(DefaultSkinAdapterTest, ImagesLoadFromFilesUrlsAndBytes) {
    std::vector<uint8_t> png = pngBytes(7, 5);
    String path = writeFile("皮肤 图片.png", png);
    httplib::Server server;
    // The handler reads png by reference on the server's thread. The bytes are not changed after
    // this and outlive the server.
    server.Get("/skin.png", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(png.begin(), png.end()), "image/png");
    });
    server.set_keep_alive_max_count(1);  // no idle connection delays the stop
    // The system picks a free port, so test runs side by side do not collide. Binding before the
    // thread starts means the port is known when the URLs are built.
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });

    struct Case {
        const char* name;
        Dynamic skinName;
    };
    const Case cases[] = {
        {"path with a space and Chinese letters", Dynamic(path)},
        {"file URL", Dynamic("file://" + path)},
        {"loopback http", Dynamic("http://127.0.0.1:" + std::to_string(port) + "/skin.png")},
        {"PNG bytes", Dynamic(make<ByteArray>(png))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int changes = 0;
        Ref<UIAsset> a = asset(changes);
        a->set_skinName(c.skinName);
        EXPECT_EQ(changes, 0);  // loads answer later
        // The flag stays set while the reply is awaited and is cleared once the skin has arrived,
        // as checked below.
        EXPECT_TRUE(a->skinReused);
        ASSERT_TRUE(pumpUntil([&] { return changes > 0; }));
        auto* bitmap = dynamic_cast<Bitmap*>(a->get_skin());
        ASSERT_NE(bitmap, nullptr);
        EXPECT_TRUE(bitmap->smoothing);
        // The last pixel of the 7 × 5 image, at (6, 4), shows that it was decoded to its far
        // corner.
        EXPECT_EQ(bitmap->get_bitmapData()->getPixel32(6, 4), kPixel);
        EXPECT_EQ(a->get_measuredWidth(), 7);
        EXPECT_EQ(a->get_measuredHeight(), 5);
        EXPECT_FALSE(a->skinReused);
        EXPECT_EQ(changes, 1);
        uiTestStage()->removeChild(a.get());
    }
    // Stopping makes the listening call return, so the join after it can finish. In the other
    // order the test would hang.
    server.stop();
    serving.join();
    std::remove(path.c_str());
}

TEST_F(DefaultSkinAdapterTest, FailedLoadsLeaveNoSkinAndStillAnnounce) {
    String missing = String(ORVANA_BINARY_DIR) + "/test-output/no such skin.png";
    String garbageFile = writeFile("garbage-skin.png", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'});
    // Three ways to fail: no file at all, a file that is not an image, and bytes that are not an
    // image.
    const Dynamic names[] = {Dynamic(missing), Dynamic(garbageFile),
                             Dynamic(make<ByteArray>(std::vector<uint8_t>{1, 2, 3, 4, 5}))};
    for (const Dynamic& name : names) {
        SCOPED_TRACE(name.toString());
        int changes = 0;
        Ref<UIAsset> a = asset(changes);
        // The asset first gets a working skin, so the null check after the failed load shows that
        // the old skin was taken away and not just that none came.
        a->set_skinName(Dynamic(make<Shape>()));
        ASSERT_NE(a->get_skin(), nullptr);
        // Setting the shape was itself announced, so the counter starts again and the wait below
        // sees the failed load's event alone.
        changes = 0;
        a->set_skinName(name);
        ASSERT_TRUE(pumpUntil([&] { return changes > 0; }));
        EXPECT_EQ(a->get_skin(), nullptr);
        EXPECT_EQ(a->get_numChildren(), 0);
        EXPECT_EQ(a->get_measuredWidth(), 0);
    }
    std::remove(garbageFile.c_str());
}

TEST_F(DefaultSkinAdapterTest, ALateReplyForAReplacedNameIsDropped) {
    String path = writeFile("late-skin.png", pngBytes(3, 3));
    int changes = 0;
    Ref<UIAsset> a = asset(changes);
    a->set_skinName(Dynamic(path));
    auto shape = make<Shape>();
    // A display object needs no loading and becomes the skin at once, which is the one change
    // counted here. The load begun above is still under way.
    a->set_skinName(Dynamic(shape));  // before the load answers
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(a->get_skin(), shape.get());
    // A second asset loading the same file tells when such a load has answered.
    int probeChanges = 0;
    Ref<UIAsset> probe = asset(probeChanges);
    probe->set_skinName(Dynamic(path));
    ASSERT_TRUE(pumpUntil([&] { return probeChanges > 0; }));
    // The probe's reply may come before the first asset's, so a further 100 ms are pumped. The
    // condition is never met, so the call runs to its limit and its result is of no interest.
    pumpUntil([] { return false; }, 100);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(a->get_skin(), shape.get());
    std::remove(path.c_str());
}

TEST_F(DefaultSkinAdapterTest, WhileALoadIsPendingTheBitmapSkinIsNotOffered) {
    String path = writeFile("pending-skin.png", pngBytes(2, 2));
    int changes = 0;
    Ref<UIAsset> a = asset(changes);
    a->set_skinName(Dynamic(make<BitmapData>(4, 4, true, 0xFF000000)));
    // Holding a reference keeps the first bitmap alive after it is replaced. Otherwise the second
    // could be created at the same address and the comparison of pointers would mean nothing.
    Ref<DisplayObject> first(a->get_skin());
    ASSERT_NE(dynamic_cast<Bitmap*>(first.get()), nullptr);
    // The load is left unanswered on purpose: the next name arrives while it is pending, and the
    // asset must then not hand its current bitmap to the adapter for reuse.
    a->set_skinName(Dynamic(path));
    auto data = make<BitmapData>(5, 5, true, 0xFFFFFFFF);
    a->set_skinName(Dynamic(data));
    auto* second = dynamic_cast<Bitmap*>(a->get_skin());
    ASSERT_NE(second, nullptr);
    // A new Bitmap was made for the new data instead of the old one being refilled.
    EXPECT_NE(second, first.get());
    EXPECT_EQ(second->get_bitmapData(), data.get());
    pumpUntil([] { return false; }, 200);
    EXPECT_EQ(a->get_skin(), second);  // the load's late reply changes nothing
    std::remove(path.c_str());
}

TEST_F(DefaultSkinAdapterTest, AnAdapterMappedInTheInjectorServesEveryAsset) {
    int changes = 0;
    Ref<UIAsset> before = asset(changes);
    before->set_skinName(Dynamic(7));
    EXPECT_NE(UIAsset::defaultSkinAdapter, nullptr);  // no rule: the built-in one
    // The shared adapter slot stays empty while the built-in one is in use, so a rule mapped later
    // is still found.
    EXPECT_EQ(UIAsset::skinAdapter, nullptr);

    auto adapter = make<FixedAdapter>();
    Injector::mapValue(Dynamic(ISkinAdapter::staticClass()), Dynamic(adapter));
    // This asset has already been served by the built-in adapter, yet its next request goes to the
    // mapped one, which is then kept in the slot for all assets.
    before->set_skinName(Dynamic(8));
    EXPECT_EQ(adapter->requests, 1);
    EXPECT_EQ(before->get_skin(), adapter->shape.get());
    EXPECT_EQ(UIAsset::skinAdapter.get(), adapter.get());
}
}  // namespace
