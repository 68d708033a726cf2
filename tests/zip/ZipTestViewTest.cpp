/*
 * Drives the FzipTest view as a user would: the fixture creates it by class name, the tests click
 * on a stage, and the results are read from the saved archive, the captured traces and the view's
 * own fields. Loading and saving finish through MainThreadQueue, which nothing drains here but
 * pumpViewUntil and settle, so each test has to pump before it looks at a result. The fixture
 * replaces three process-wide things, the working directory, the trace sink and the save dialog,
 * and puts them back afterwards. The last test uses FileReference alone, without a view.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "ZipTestSupport.h"
#include "kit/display/DisplayRenderer.h"
#include "kit/net/FileReference.h"
#include "kit/display/ImageDecoder.h"
#include "kit/utils/MainThreadQueue.h"
#include "kit/display/Stage.h"
#include "runtime/ClassInfo.h"
#include "runtime/Trace.h"
#include "zip/FzipTest.h"
#include "zip/FZip.h"

using namespace ziptest;

namespace {

// Opaque ARGB. pixel drops the alpha byte, so comparisons mask this value with 0xFFFFFF first.
constexpr uint32_t kPicture = 0xFFCC2200;

// Runs queued work on the calling thread until done() holds, and returns false after about 10
// seconds. done() is asked first, so a condition that already holds returns true without draining
// anything; a flag used twice must be reset in between.
bool pumpViewUntil(const std::function<bool()>& done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        MainThreadQueue::drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Lets everything already posted run (no further result is expected).
void settle() {
    // One drain would miss work that another thread posts a moment later, so the queue is drained
    // 20 times over at least 40 ms.
    for (int i = 0; i < 20; ++i) {
        MainThreadQueue::drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Global because the trace sink captures nothing. Both the sink and traced take the lock, so lines
// may arrive from other threads.
std::mutex g_viewTraceLock;
std::vector<std::string> g_viewTraces;

// The three events are only queued; processInput then handles them in this order, before click
// returns.
void click(Stage* stage, double x, double y) {
    stage->queueMouseMove(x, y);
    stage->queueMouseDown(x, y);
    stage->queueMouseUp(x, y);
    stage->processInput();
}

// Pixels lie row by row, so the index is y * width + x. There is no range check: x and y must be
// inside the stage.
uint32_t pixel(Stage* stage, int x, int y) {
    return stage->pixels()[size_t(y) * size_t(stage->get_stageWidth()) + size_t(x)] & 0xFFFFFF;
}

// Compares the three colour bytes one by one and ignores alpha. With tol 8, 0xCC2200 and 0xCA2503
// are near (differences 2, 3 and 3); a single byte that is 9 off is enough to fail.
bool near(uint32_t a, uint32_t b, int tol) {
    for (int s = 0; s < 24; s += 8)
        if (std::abs(int((a >> s) & 255) - int((b >> s) & 255)) > tol) return false;
    return true;
}

// A working directory with assets/123.png (unless withPicture is false), the view made by
// its class name there, a save dialog that answers what the test says, and captured traces.
class ZipTestView : public ::testing::Test {
protected:
    void SetUp() override {
        _oldDir = fs::current_path();
        fs::current_path(_dir.path());
        {
            std::lock_guard<std::mutex> g(g_viewTraceLock);
            g_viewTraces.clear();
        }
        setTraceSink([](const String& line) {
            std::lock_guard<std::mutex> g(g_viewTraceLock);
            g_viewTraces.push_back(line);
        });
        // answer is read when the dialog is asked, not here, so a test can change it between
        // clicks. An empty answer counts as a cancel.
        FileReference::setSaveDialog([this](const String& proposed) {
            proposals.push_back(proposed);
            return answer;
        });
    }
    void TearDown() override {
        // The dialog lambda holds this, so it has to go before the fixture does.
        FileReference::setSaveDialog(nullptr);
        setTraceSink(nullptr);
        // Leaves the temporary folder before the destructor of _dir removes it.
        fs::current_path(_oldDir);
    }

    // The picture has to be on disk before the view is created, because the view starts loading it
    // by itself. The checks are EXPECT and not ASSERT, since ASSERT can't be used in a function
    // that returns a value.
    Ref<FzipTest> makeView(bool withPicture = true) {
        if (withPicture) {
            Ref<BitmapData> b = make<BitmapData>(40, 30, false, kPicture);
            std::vector<uint8_t> bytes;
            String err;
            EXPECT_TRUE(ImageDecoder::encodePng(b.get(), bytes, err));
            writeFile(_dir / "assets/123.png", std::string(bytes.begin(), bytes.end()));
        }
        ClassInfo* c = ClassRegistry::find("FzipTest");
        EXPECT_NE(c, nullptr);
        Ref<FzipTest> view(dynamic_cast<FzipTest*>(c->create().get()));
        EXPECT_TRUE(view);
        // Without a picture bitmap stays empty, and waiting for it would run into the time limit.
        if (withPicture) {
            EXPECT_TRUE(pumpViewUntil([&] { return bool(view->bitmap); }));
        }
        return view;
    }

    // Counts the lines that contain the text, not its occurrences, since SetUp cleared the list.
    int traced(const std::string& text) {
        std::lock_guard<std::mutex> g(g_viewTraceLock);
        int n = 0;
        for (auto& l : g_viewTraces) n += l.find(text) != std::string::npos;
        return n;
    }

    TempDir _dir;
    fs::path _oldDir;
    std::vector<std::string> proposals;
    std::string answer;
};

}  // namespace

TEST_F(ZipTestView, PictureShowsBelowTheTwoButtons) {
    Ref<FzipTest> view = makeView();
    ASSERT_EQ(view->get_numChildren(), 3);
    EXPECT_EQ(view->bitmap->get_parent(), view.get());
    EXPECT_DOUBLE_EQ(view->bitmap->get_y(), 100);
    EXPECT_DOUBLE_EQ(view->getChildAt(1)->get_x(), view->getChildAt(0)->get_width() + 10);

    Ref<Stage> stage = make<Stage>(260, 160, 0xFFFFFF);
    stage->addChild(view.get());
    stage->frame();
    stage->paint(true);
    std::string out = std::string(ORVANA_BINARY_DIR) + "/test-output";
    fs::create_directories(out);
    EXPECT_TRUE(DisplayRenderer::saveStagePng(stage.get(), out + "/zip-test-view.png"));

    EXPECT_EQ(pixel(stage.get(), 5, 105), kPicture & 0xFFFFFF);
    // The last pixel of the 40 x 30 picture placed at y = 100: column 39, row 100 + 30 - 1 = 129.
    EXPECT_EQ(pixel(stage.get(), 39, 129), kPicture & 0xFFFFFF);
    EXPECT_EQ(pixel(stage.get(), 41, 115), 0xFFFFFFu);  // right of the picture
    EXPECT_EQ(pixel(stage.get(), 5, 140), 0xFFFFFFu);   // below it
    // Each button's label leaves dark pixels in its own box, none right of the second.
    auto darkIn = [&](int x0, int x1) {
        int dark = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = x0; x < x1; ++x) dark += near(pixel(stage.get(), x, y), 0, 100);
        return dark;
    };
    EXPECT_GT(darkIn(0, 100), 20);
    // The second button starts 10 pixels after the first: 100 + 10 = 110, and its box ends at 210.
    EXPECT_GT(darkIn(110, 210), 20);
    EXPECT_EQ(darkIn(210, 260), 0);
}

TEST_F(ZipTestView, ClickSavesOneArchiveHoldingThePictureAsJpeg) {
    Ref<FzipTest> view = makeView();
    Ref<Stage> stage = make<Stage>(260, 160, 0xFFFFFF);
    stage->addChild(view.get());
    answer = _dir / "saved.zip";
    // x = 20 hits the first button, x = 150 further down the second.
    click(stage.get(), 20, 10);
    click(stage.get(), 20, 10);  // the dialog is still open: ignored
    EXPECT_TRUE(view->onSaving);
    ASSERT_TRUE(pumpViewUntil([&] { return !view->onSaving; }));
    settle();
    EXPECT_EQ(proposals, (std::vector<std::string>{"bomb.zip"}));

    auto zip = make<FZip>();
    ASSERT_TRUE(zip->loadBytes(readArray(answer).get()));
    ASSERT_EQ(zip->getFileCount(), 1);
    Ref<FZipFile> entry = zip->getFileAt(0);
    EXPECT_EQ(entry->get_filename(), "123.jpg");
    EXPECT_EQ(entry->getField("_compressionMethod").toInt(), FZipFile::COMPRESSION_DEFLATED);
    EXPECT_FALSE(entry->getField("_hasAdler32").toBool());
    Ref<ByteArray> content = entry->get_content();
    EXPECT_EQ(ImageDecoder::sniff(content->data(), content->size()), ImageDecoder::Format::Jpeg);
    String err;
    Ref<BitmapData> decoded = ImageDecoder::decode(content->data(), content->size(), err);
    ASSERT_TRUE(decoded) << err;
    EXPECT_EQ(decoded->get_width(), 40);
    EXPECT_EQ(decoded->get_height(), 30);
    // JPEG is lossy, so the colour may be off by up to 8 in each byte.
    EXPECT_TRUE(near(decoded->getPixel(20, 15), kPicture & 0xFFFFFF, 8)) << std::hex << decoded->getPixel(20, 15);
    // The view keeps the archive it has built, and its entry must equal the one in the saved file.
    EXPECT_EQ(view->getField("_fzip").as<FZip>()->getFileByName("123.jpg")->get_content()->toString(), content->toString());

    // The second button does nothing.
    click(stage.get(), 150, 10);
    settle();
    EXPECT_EQ(proposals.size(), 1u);
}

// A cancelled or failed save used to leave the first button dead for good.
TEST_F(ZipTestView, ACancelledOrFailedSaveLetsTheNextClickSaveAgain) {
    Ref<FzipTest> view = makeView();
    Ref<Stage> stage = make<Stage>(260, 160, 0xFFFFFF);
    stage->addChild(view.get());

    answer = "";
    click(stage.get(), 20, 10);
    ASSERT_TRUE(pumpViewUntil([&] { return !view->onSaving; }));

    // The folder does not exist, so the dialog gives a path but the write fails. That must be
    // traced once and must also reset onSaving.
    answer = _dir / "no-such-folder/saved.zip";
    click(stage.get(), 20, 10);
    ASSERT_TRUE(pumpViewUntil([&] { return !view->onSaving; }));
    EXPECT_EQ(traced("[Error] the archive could not be saved: "), 1);

    answer = _dir / "saved.zip";
    click(stage.get(), 20, 10);
    ASSERT_TRUE(pumpViewUntil([&] { return !view->onSaving; }));
    EXPECT_EQ(proposals.size(), 3u);
    EXPECT_TRUE(fs::exists(answer));
}

TEST_F(ZipTestView, AClickBeforeThePictureHasArrivedDoesNothing) {
    Ref<FzipTest> view = makeView(false);
    settle();  // the missing picture fails quietly
    EXPECT_FALSE(view->bitmap);
    // Calls the handler directly, without a stage or a button.
    view->onMouseClick(make<Event>("click"));
    settle();
    EXPECT_FALSE(view->onSaving);
    EXPECT_TRUE(proposals.empty());
    EXPECT_EQ(traced("nothing to compress"), 1);
    view->initData();  // no archive bytes and no picture: nothing to look at, no failure
}

TEST_F(ZipTestView, UploadedBytesAreReadAsAnArchive) {
    Ref<FzipTest> view = makeView(false);
    auto source = make<FZip>();
    source->addFileFromString("only.txt", "inside");
    auto bytes = make<ByteArray>();
    source->serialize(bytes.get());

    answer = _dir / "upload.zip";
    auto file = make<FileReference>();
    bool saved = false;
    file->addEventListener("complete", closure([&](const DynArgs&) {
        saved = true;
        return Dynamic();
    }));
    // A real save gives the FileReference its name and data, so it can stand as the target of the
    // upload event below.
    file->save(Dynamic(bytes), "upload.zip");
    ASSERT_TRUE(pumpViewUntil([&] { return saved; }));
    EXPECT_EQ(file->get_name(), "upload.zip");

    auto event = make<Event>("complete");
    event->target = file;
    view->onUploadComplete(event);
    EXPECT_EQ(traced("hahaha"), 1);
    ASSERT_EQ(view->getField("_fzip").as<FZip>()->getFileCount(), 1);
    EXPECT_EQ(view->getField("_fzip").as<FZip>()->getFileAt(0)->get_content()->toString(), "inside");

    // Bytes that are no archive are reported, not thrown out of the handler.
    auto junk = make<FileReference>();
    // Reset, or the next pump would return at once on the first save's result. answer is
    // unchanged, so this save goes to the same path as the first.
    saved = false;
    junk->addEventListener("complete", closure([&](const DynArgs&) {
        saved = true;
        return Dynamic();
    }));
    junk->save(Dynamic("plain text"), "junk.zip");
    ASSERT_TRUE(pumpViewUntil([&] { return saved; }));
    event->target = junk;
    view->onUploadComplete(event);
    EXPECT_EQ(traced("Unknown record signature: 0x"), 1);
    // The entry read before must be gone as well: failed bytes leave an empty archive, not the old
    // one.
    EXPECT_EQ(view->getField("_fzip").as<FZip>()->getFileCount(), 0);
}

TEST_F(ZipTestView, WithoutADialogTheSaveIsCancelled) {
    FileReference::setSaveDialog(nullptr);
    auto file = make<FileReference>();
    std::string seen;
    for (const char* type : {"select", "complete", "cancel", "ioError"})
        file->addEventListener(type, closure([&seen, type](const DynArgs&) {
            seen += type;
            return Dynamic();
        }));
    file->save(Dynamic("x"), "a.txt");
    EXPECT_EQ(seen, "");  // never inside save
    ASSERT_TRUE(pumpViewUntil([&] { return !seen.empty(); }));
    // An exact match: a "select" or "ioError" beside the cancel would show up in the string.
    EXPECT_EQ(seen, "cancel");
    EXPECT_EQ(file->get_data(), nullptr);
}
