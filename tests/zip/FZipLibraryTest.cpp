/*
 * Drives the library that turns archive entries into bitmaps and display objects, chosen by
 * patterns on their names. Images are encoded in memory, packed and loaded again by archive, then
 * given to addZip; the decoding finishes later, so a test has to pump the main thread's queues
 * through waitComplete before it asks for results. The Library helper counts "complete" events and
 * notes the order of entries, while Traces collects trace lines. The cases include archives still
 * streaming, cut short, damaged, missing or null, where the library must still come to an end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "ZipTestSupport.h"
#include "kit/app/TransferEngine.h"
#include "kit/display/Bitmap.h"
#include "kit/display/ImageDecoder.h"
#include "kit/utils/MainThreadQueue.h"
#include "kit/net/URLRequest.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"
#include "zip/FZip.h"
#include "zip/FZipLibrary.h"

using namespace ziptest;

namespace {

// PNG is lossless, so tests can compare pixels exactly with argb. A failed encoding is recorded,
// but the helper still returns whatever was written.
std::string png(int w, int h, uint32_t argb) {
    Ref<BitmapData> b = make<BitmapData>(w, h, true, argb);
    std::vector<uint8_t> out;
    String err;
    EXPECT_TRUE(ImageDecoder::encodePng(b.get(), out, err)) << err;
    return std::string(out.begin(), out.end());
}

// JPEG changes colours slightly, so pixels from here are checked against bounds.
std::string jpeg(int w, int h, uint32_t argb) {
    Ref<BitmapData> b = make<BitmapData>(w, h, false, argb);
    std::vector<uint8_t> out;
    String err;
    EXPECT_TRUE(ImageDecoder::encodeJpeg(b.get(), 90, out, err)) << err;
    return std::string(out.begin(), out.end());
}

// A whole archive, read back so that its entries stand as the reader leaves them.
Ref<FZip> archive(const std::vector<std::pair<std::string, std::string>>& entries, bool compress = true) {
    auto built = make<FZip>();
    for (auto& e : entries) built->addFile(e.first, ByteArray::fromString(e.second).get(), compress);
    auto out = make<ByteArray>();
    built->serialize(out.get());
    auto zip = make<FZip>();
    EXPECT_TRUE(zip->loadBytes(out.get()));
    return zip;
}

// Runs what workers and transfers hand to the main thread until done() holds (10 s at most).
bool pumpUntil(const std::function<bool()>& done, const std::function<void()>& each = {}) {
    // The steady clock keeps the limit at ten seconds even if the system time is changed
    // meanwhile.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        // One load at a time, and a drain runs only what was posted before it: looking
        // after each drain sees every entry that was loaded.
        TransferEngine::drainMainThread();
        if (each) each();
        MainThreadQueue::drain();
        if (each) each();
        // Gives worker threads time to finish and post, instead of spinning on empty queues.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Guards g_traces, which the sink fills from whatever thread traces.
std::mutex g_traceLock;
std::vector<std::string> g_traces;
// Collects trace lines for as long as it lives. The lines are kept in a global because the sink
// captures nothing, so two of these must not exist at once: the second would clear the lines of
// the first.
class Traces {
public:
    Traces() {
        std::lock_guard<std::mutex> g(g_traceLock);
        g_traces.clear();
        setTraceSink([](const String& line) {
            std::lock_guard<std::mutex> g(g_traceLock);
            g_traces.push_back(line);
        });
    }
    // Detaches the sink, so lines traced by later tests are not collected.
    ~Traces() { setTraceSink(nullptr); }
    // Counts lines that contain the text anywhere; a line holding it twice still counts once.
    int count(const std::string& text) const {
        std::lock_guard<std::mutex> g(g_traceLock);
        int n = 0;
        for (auto& l : g_traces) n += l.find(text) != std::string::npos;
        return n;
    }
};

// Wraps a library with a "complete" listener that captures this. The object must therefore stay
// where it was built and outlive the events; a copy's listener would go on counting in the
// original.
struct Library {
    Ref<FZipLibrary> lib = make<FZipLibrary>();
    int completes = 0;
    std::vector<std::string> order;  // entries in the order they were loaded
    Library() {
        lib->addEventListener("complete", closure([this](const DynArgs&) {
            ++completes;
            return Dynamic();
        }));
    }
    // Samples the current name and records it only when it changes. A name appears twice in the
    // order only if another came between, as same.png does around 2.png.
    void noteCurrent() {
        const String& name = lib->currentFilename;
        if (!name.empty() && (order.empty() || order.back() != name)) order.push_back(name);
    }
    // n is the total since construction, so a second round of work waits for 2. The name is noted
    // once before pumping because addZip may already have started the first entry.
    bool waitComplete(int n = 1) {
        noteCurrent();
        return pumpUntil([&] { return completes >= n; }, [&] { noteCurrent(); });
    }
};

}  // namespace

TEST(FZipLibrary, WithoutFormatsEveryEntryIsSkippedAndCompleteComesDuringAddZip) {
    Library l;
    l.lib->addZip(archive({{"a.png", png(2, 2, 0xFFFF0000)}, {"b.txt", "text"}}));
    // Checked without pumping: with no entry to decode, "complete" has been sent by the time
    // addZip returns.
    EXPECT_EQ(l.completes, 1);
    EXPECT_EQ(l.lib->currentState, 0);
    EXPECT_EQ(errorMessage([&] { l.lib->getBitmapData("a.png"); }), "File \"a.png\" was not found as a BitmapData");
    EXPECT_EQ(errorMessage([&] { l.lib->getDisplayObject("a.png"); }),
              "File \"a.png\" was not found as a DisplayObject");
}

// Before any format is added, both patterns match names containing "[]", so icon[].png gives both
// results and icon.png gives none.
TEST(FZipLibrary, TheStartingPatternsTakeNamesWithBrackets) {
    Library l;
    l.lib->addZip(archive({{"icon[].png", png(3, 2, 0xFF00FF00)}, {"icon.png", png(3, 2, 0xFF00FF00)}}));
    EXPECT_EQ(l.completes, 0);  // the loader answers later
    ASSERT_TRUE(l.waitComplete());
    // (2, 1) is the last pixel of a 3 by 2 image.
    EXPECT_EQ(l.lib->getBitmapData("icon[].png")->getPixel32(2, 1), 0xFF00FF00u);
    EXPECT_NE(l.lib->getDisplayObject("icon[].png").get(), nullptr);
    EXPECT_NE(errorMessage([&] { l.lib->getBitmapData("icon.png"); }), "");
}

TEST(FZipLibrary, AddExtensionEscapesAndPutsTheNewAlternativeFirst) {
    auto lib = make<FZipLibrary>();
    auto start = make<RegExp>("\\[\\]");
    Ref<RegExp> png = lib->addExtension(start, ".png");
    // The new extension is escaped, tied to the end of the name and put before the old pattern.
    // The starting pattern itself is left as it was, and is used again further down.
    EXPECT_EQ(png->pattern(), "\\.png$|\\[\\]");
    EXPECT_TRUE(png->global);
    Ref<RegExp> both = lib->addExtension(png, ".jpg");
    EXPECT_EQ(both->pattern(), "\\.jpg$|\\.png$|\\[\\]");
    // "apng" fails because the dot is literal, and "a.pngx" and "a.png.bak" fail because of the
    // end anchor. "x[]" still matches through the oldest alternative.
    struct Case {
        const char* name;
        bool matches;
    } cases[] = {
        {"a.png", true}, {"dir/b.jpg", true}, {"a.pngx", false}, {"apng", false},
        {"a.png.bak", false}, {"x[]", true}, {"a.gif", false},
    };
    for (auto& c : cases) EXPECT_EQ(both->match(c.name), c.matches) << c.name;
    // Characters outside ASCII are taken literally, byte by byte.
    Ref<RegExp> wide = lib->addExtension(start, ".图(1)");
    EXPECT_TRUE(wide->match("x.图(1)"));
    // Were the brackets not escaped, they would form a group and this name would match.
    EXPECT_FALSE(wide->match("x.图1"));
}

TEST(FZipLibrary, BitmapFormatsGiveCopiesOfThePixels) {
    Library l;
    l.lib->formatAsBitmapData(".png");
    l.lib->formatAsBitmapData(".jpg");
    // odd.pngx holds a valid PNG but is not picked up: the name decides, not the content.
    l.lib->addZip(archive({{"red.png", png(4, 3, 0xFFFF0000)},
                           {"notes.txt", "x"},
                           {"photo.jpg", jpeg(8, 8, 0xFF0000FF)},
                           {"odd.pngx", png(1, 1, 0xFF000000)}}));
    ASSERT_TRUE(l.waitComplete());
    EXPECT_EQ(l.completes, 1);
    EXPECT_EQ(l.order, (std::vector<std::string>{"red.png", "photo.jpg"}));
    Ref<BitmapData> red = l.lib->getBitmapData("red.png");
    ASSERT_TRUE(red);
    EXPECT_EQ(red->get_width(), 4);
    EXPECT_EQ(red->getPixel32(3, 2), 0xFFFF0000u);
    Ref<BitmapData> photo = l.lib->getBitmapData("photo.jpg");
    ASSERT_TRUE(photo);
    // The mask keeps red and green; the next check wants blue above 0xF0.
    EXPECT_LT(photo->getPixel32(4, 4) & 0xFFFF00u, 0x101000u);
    EXPECT_GT(photo->getPixel32(4, 4) & 0xFFu, 0xF0u);
    EXPECT_NE(errorMessage([&] { l.lib->getBitmapData("odd.pngx"); }), "");
    // Only a bitmap format was added, so the same entry has no display object.
    EXPECT_NE(errorMessage([&] { l.lib->getDisplayObject("red.png"); }), "");
    // Once the work is done, neither a loader nor a file name is left over.
    EXPECT_EQ(l.lib->currentLoader.get(), nullptr);
    EXPECT_EQ(l.lib->currentFilename, "");
}

TEST(FZipLibrary, ANameInBothFormatsGivesBothResultsFromOneLoad) {
    Library l;
    l.lib->formatAsBitmapData(".png");
    l.lib->formatAsDisplayObject(".png");
    l.lib->addZip(archive({{"both.png", png(5, 4, 0xFF123456)}}));
    ASSERT_TRUE(l.waitComplete());
    EXPECT_EQ(l.order, (std::vector<std::string>{"both.png"}));
    Ref<DisplayObject> shown = l.lib->getDisplayObject("both.png");
    // shown owns the object; the cast only gives access to its bitmap data.
    auto* bitmap = dynamic_cast<Bitmap*>(shown.get());
    ASSERT_NE(bitmap, nullptr);
    Ref<BitmapData> data = l.lib->getBitmapData("both.png");
    // With separate data, drawing into the returned pixels leaves the shown bitmap alone.
    EXPECT_NE(data.get(), bitmap->get_bitmapData());  // a copy, not the shown bitmap's own
    EXPECT_EQ(data->getPixel32(4, 3), 0xFF123456u);
    EXPECT_EQ(bitmap->get_bitmapData()->getPixel32(0, 0), 0xFF123456u);
}

TEST(FZipLibrary, ArchivesAreWorkedThroughInTheOrderGivenAndLaterNamesReplaceEarlier) {
    Library l;
    l.lib->formatAsBitmapData(".png");
    l.lib->addZip(archive({{"1.png", png(1, 1, 0xFF000001)}, {"same.png", png(1, 1, 0xFFFF0000)}}));
    // Added while the first archive is still being worked on, so it waits its turn; one "complete"
    // then covers both.
    l.lib->addZip(archive({{"2.png", png(1, 1, 0xFF000002)}, {"same.png", png(1, 1, 0xFF0000FF)}}));
    ASSERT_TRUE(l.waitComplete());
    EXPECT_EQ(l.completes, 1);
    EXPECT_EQ(l.order, (std::vector<std::string>{"1.png", "same.png", "2.png", "same.png"}));
    EXPECT_EQ(l.lib->getBitmapData("same.png")->getPixel32(0, 0), 0xFF0000FFu);
    // Busy again later, and done again.
    l.lib->addZip(archive({{"3.png", png(1, 1, 0xFF000003)}}));
    ASSERT_TRUE(l.waitComplete(2));
    EXPECT_EQ(l.lib->getBitmapData("3.png")->getPixel32(0, 0), 0xFF000003u);
}

TEST(FZipLibrary, AnEntryThatIsNoImageOnlyTracesAndTheWorkGoesOn) {
    Traces traces;
    Library l;
    l.lib->formatAsBitmapData(".png");
    l.lib->formatAsDisplayObject(".png");
    // One entry has bytes that are no picture, the other has no bytes. Both names match both
    // formats, so each failure traces two lines, and fine.png behind them must still be loaded.
    l.lib->addZip(archive({{"broken.png", "not a picture"}, {"empty.png", ""}, {"fine.png", png(2, 2, 0xFF00FF00)}}));
    ASSERT_TRUE(l.waitComplete());
    for (const char* name : {"broken.png", "empty.png"}) {
        std::string n = std::string("File \"") + name + "\"";
        EXPECT_EQ(traces.count(n + " could not be converted to BitmapData"), 1) << name;
        EXPECT_EQ(traces.count(n + " could not be loaded as a DisplayObject"), 1) << name;
        EXPECT_NE(errorMessage([&] { l.lib->getBitmapData(name); }), "");
    }
    EXPECT_EQ(l.lib->getBitmapData("fine.png")->getPixel32(1, 1), 0xFF00FF00u);
}

// A damaged entry used to leave the library loading forever: its content throws when read.
TEST(FZipLibrary, AnEntryWhoseDataIsDamagedIsSkippedWithATrace) {
    std::string goodPng = png(2, 2, 0xFF0000FF);
    auto built = make<FZip>();
    // Stored rather than deflated, so the byte changed below lands directly in the image data.
    built->addFile("bad.png", ByteArray::fromString(png(2, 2, 0xFFFF0000)).get(), false);
    built->addFile("good.png", ByteArray::fromString(goodPng).get(), false);
    auto out = make<ByteArray>();
    built->serialize(out.get());
    // The offset is the 30-byte local header, the 7 letters of "bad.png" and 20 bytes of data.
    out->bytes()[30 + 7 + 20] ^= 0xFF;  // inside bad.png's stored data: its CRC-32 no longer fits
    auto zip = make<FZip>();
    // Loading still succeeds, because the mismatch shows only when the entry's content is read.
    ASSERT_TRUE(zip->loadBytes(out.get()));

    Traces traces;
    Library l;
    l.lib->formatAsBitmapData(".png");
    l.lib->addZip(zip);
    ASSERT_TRUE(l.waitComplete());
    EXPECT_EQ(traces.count("File \"bad.png\" could not be read: "), 1);
    // The read failure is traced first, and the entry is then reported as not converted, like any
    // other that gives no image.
    EXPECT_EQ(traces.count("File \"bad.png\" could not be converted to BitmapData"), 1);
    EXPECT_NE(errorMessage([&] { l.lib->getBitmapData("bad.png"); }), "");
    EXPECT_EQ(l.lib->getBitmapData("good.png")->getPixel32(0, 0), 0xFF0000FFu);
    EXPECT_EQ(l.lib->currentState, 0);
}

// A whole-archive read that ran out of bytes leaves the archive active for good; following
// it would wait for an end that never comes.
TEST(FZipLibrary, AnArchiveCutShortGivesTheEntriesReadBeforeTheCut) {
    auto built = make<FZip>();
    built->addFile("first.png", ByteArray::fromString(png(2, 2, 0xFFFF0000)).get());
    built->addFile("second.png", ByteArray::fromString(png(2, 2, 0xFF00FF00)).get());
    auto out = make<ByteArray>();
    built->serialize(out.get());
    // The first entry ends after its 30-byte header, the 9 letters of "first.png" and its
    // compressed data.
    uint32_t firstEnd = 30 + 9 + built->getFileAt(0)->get_sizeCompressed();
    // The 40 bytes kept are the second header, 30, and the 10 letters of "second.png". Its data is
    // missing entirely, so only the first entry is counted.
    out->set_length(firstEnd + 40);
    auto zip = make<FZip>();
    EXPECT_FALSE(zip->loadBytes(out.get()));
    ASSERT_TRUE(zip->get_active());
    ASSERT_EQ(zip->getFileCount(), 1);

    Library l;
    l.lib->formatAsBitmapData(".png");
    l.lib->addZip(zip);
    ASSERT_TRUE(l.waitComplete());
    // The library lets go of the archive although the archive still calls itself active.
    EXPECT_EQ(l.lib->currentZip.get(), nullptr);
    EXPECT_EQ(l.lib->getBitmapData("first.png")->getPixel32(0, 0), 0xFFFF0000u);
    EXPECT_NE(errorMessage([&] { l.lib->getBitmapData("second.png"); }), "");
}

TEST(FZipLibrary, AStreamingArchiveIsFollowedEntryByEntry) {
    TempDir dir;
    auto built = make<FZip>();
    built->addFile("a.png", ByteArray::fromString(png(3, 3, 0xFF010203)).get());
    built->addFile("skip.txt", ByteArray::fromString(sampleText(300000, 4)).get());
    built->addFile("b.png", ByteArray::fromString(png(3, 3, 0xFF040506)).get());
    auto out = make<ByteArray>();
    built->serialize(out.get());
    writeFile(dir / "s.zip", out->toString());

    Library l;
    l.lib->formatAsBitmapData(".png");
    auto zip = make<FZip>();
    // The load is started first, so the library receives an archive that is still active. Nothing
    // is pumped before addZip, which gives the library time to add its listeners.
    zip->load(make<URLRequest>(dir / "s.zip").get());
    l.lib->addZip(zip);
    EXPECT_EQ(l.lib->currentZip.get(), zip.get());
    ASSERT_TRUE(l.waitComplete());
    EXPECT_EQ(l.completes, 1);
    EXPECT_EQ(l.order, (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_EQ(l.lib->getBitmapData("b.png")->getPixel32(2, 2), 0xFF040506u);
    // At the end of the stream the library drops both the archive and its listeners; a listener
    // left behind would still call into the library.
    EXPECT_EQ(l.lib->currentZip.get(), nullptr);
    EXPECT_FALSE(zip->hasEventListener("fileLoaded"));
}

// A stream that fails sends "ioError" and no "complete"; the library must not wait on.
TEST(FZipLibrary, AStreamThatFailsEndsItsArchive) {
    TempDir dir;
    Library l;
    l.lib->formatAsBitmapData(".png");
    auto zip = make<FZip>();
    zip->load(make<URLRequest>(dir / "missing.zip").get());
    l.lib->addZip(zip);
    // Queued behind the failing stream, so it is loaded only if the library moves on after the
    // error.
    l.lib->addZip(archive({{"after.png", png(1, 1, 0xFF0A0B0C)}}));
    ASSERT_TRUE(l.waitComplete());
    EXPECT_EQ(l.lib->getBitmapData("after.png")->getPixel32(0, 0), 0xFF0A0B0Cu);
    EXPECT_FALSE(zip->hasEventListener("ioError"));
}

TEST(FZipLibrary, NullArchivesAreDropped) {
    Library l;
    l.lib->addZip(nullptr);
    // No waiting is needed: a null archive leaves nothing to do, so "complete" comes during
    // addZip.
    EXPECT_EQ(l.completes, 1);
    EXPECT_EQ(l.lib->pendingZips->length(), 0);
}

TEST(FZipLibrary, GetDefinitionLooksUpClassesThroughALoadedDisplayObject) {
    Library l;
    l.lib->formatAsDisplayObject(".png");
    l.lib->addZip(archive({{"ui.png", png(1, 1, 0xFF000000)}}));
    ASSERT_TRUE(l.waitComplete());
    // The class is looked up by its full name, and the result is the same class object that
    // staticClass gives.
    Dynamic found = l.lib->getDefinition("ui.png", "nosk.fzip.FZip");
    ASSERT_NE(found.asClass(), nullptr);
    EXPECT_EQ(found.asClass(), FZip::staticClass());
    // The two failures have their own messages: one for a file with no display object, the other
    // for a class name that cannot be found.
    EXPECT_EQ(errorMessage([&] { l.lib->getDefinition("other.png", "nosk.fzip.FZip"); }),
              "File \"other.png\" was not found as a DisplayObject, ");
    EXPECT_EQ(errorMessage([&] { l.lib->getDefinition("ui.png", "no.such.Thing"); }),
              "Definition \"no.such.Thing\" in file \"ui.png\" could not be retrieved: Variable no.such.Thing is "
              "not defined.");
}

TEST(FZipLibrary, RegisteredByPathWithLazyFormatBits) {
    ClassInfo* c = ClassRegistry::find("nosk.fzip.FZipLibrary");
    ASSERT_NE(c, nullptr);
    Ref<Object> made = c->create();
    ASSERT_NE(dynamic_cast<FZipLibrary*>(made.get()), nullptr);
    EXPECT_EQ(made->getField("currentState").toInt(), 0);
    // The starting pattern matches anywhere in the name, not only at its end.
    EXPECT_TRUE(made->getField("bitmapDataFormat").as<RegExp>()->match("a[]b"));
    // Clearing the backing field brings back the state before first use. It must be read before
    // FORMAT_DISPLAYOBJECT, since reading that fills it with 2.
    c->setStatic("_ajc_FORMAT_DISPLAYOBJECT", Dynamic());
    EXPECT_TRUE(c->getStatic("_ajc_FORMAT_DISPLAYOBJECT").isNull());
    EXPECT_EQ(c->getStatic("FORMAT_DISPLAYOBJECT").toInt(), 2);
    EXPECT_EQ(c->getStatic("_ajc_FORMAT_DISPLAYOBJECT").toInt(), 2);
    EXPECT_EQ(c->getStatic("FORMAT_BITMAPDATA").toInt(), 1);
}
