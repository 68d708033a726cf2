/*
 * Shows a picture and, on a click, packs it as a JPEG into a ZIP archive with one entry and offers
 * that for saving. The constructor starts the load, onComplete keeps the resulting bitmap, and
 * onMouseClick reads its pixels, so a click before the picture arrives only traces a message.
 * onSaving spans the time from the save call to its end and keeps a second click from starting
 * another. Separate handlers read entry 0 of an archive.
 */
#include "zip/FzipTest.h"

#include "kit/utils/ByteArray.h"
#include "kit/display/Error.h"
#include "kit/events/ErrorEvent.h"
#include "kit/net/FileReference.h"
#include "kit/events/IOErrorEvent.h"
#include "kit/display/ImageDecoder.h"
#include "kit/display/LoaderInfo.h"
#include "kit/text/TextField.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "runtime/Trace.h"

namespace {

const char* const kFzipTestSource = "src/FzipTest";

// A thrown value need not be an Error; any other value is reported through its string form.
String fzipTestMessageOf(const DynamicException& e) {
    Error* err = asError(e.value());
    return err ? err->message : e.value().toString();
}

}  // namespace

FzipTest::FzipTest() {
    _pictureLoader = make<Loader>();
    // The listener is in place before the load starts, so the completion cannot be missed.
    _pictureLoader->get_contentLoaderInfo()->addEventListener(Event::COMPLETE, bindMethod(this, &FzipTest::onComplete));
    _pictureLoader->loadFile("assets/123.png");

    Ref<TextField> compress = make<TextField>();
    compress->set_text("TestCompressZip");
    compress->set_height(30);
    compress->addEventListener("click", bindMethod(this, &FzipTest::onMouseClick));
    addChild(compress.get());

    Ref<TextField> open = make<TextField>();
    open->set_text("TestOpenZip");
    open->set_height(30);
    // Puts the second label 10 units to the right of the first one's width.
    open->set_x(compress->get_width() + 10);
    open->addEventListener("click", bindMethod(this, &FzipTest::onMouseClick1));
    addChild(open.get());
}

void FzipTest::onComplete(Ref<Event> event) {
    auto* info = event ? dynamic_cast<LoaderInfo*>(event->target.get()) : nullptr;
    Loader* loader = info ? info->get_loader() : nullptr;
    // Content other than a Bitmap gives null here, as does a missing event or loader, and the
    // bitmap field then stays as it was.
    auto* picture = loader ? dynamic_cast<Bitmap*>(loader->get_content()) : nullptr;
    if (!picture) return;
    bitmap = picture;
    addChild(bitmap.get());
    // Leaves the picture below the two labels, which are 30 high.
    bitmap->set_y(100);
}

void FzipTest::onMouseClick(Ref<Event>) {
    if (onSaving) return;
    BitmapData* pixels = bitmap ? bitmap->get_bitmapData() : nullptr;
    if (!pixels) {
        trace(kFzipTestSource, __LINE__, "[Attention] the picture has not arrived yet; nothing to compress");
        return;
    }
    std::vector<uint8_t> jpeg;
    String error;
    if (!ImageDecoder::encodeJpeg(pixels, 80, jpeg, error)) {
        trace(kFzipTestSource, __LINE__, "[Error] " + error);
        return;
    }
    // Each click builds a fresh archive, so entries from an earlier save do not pile up.
    _fzip = make<FZip>();
    Ref<ByteArray> picture = make<ByteArray>(std::move(jpeg));
    picture->set_position(0);
    _fzip->addFile("123.jpg", picture.get());
    Ref<ByteArray> archive = make<ByteArray>();
    _fzip->serialize(archive.get());
    Ref<FileReference> file = make<FileReference>();
    file->save(Dynamic(archive), "bomb.zip");
    onSaving = true;
    file->addEventListener(Event::COMPLETE, bindMethod(this, &FzipTest::onFileComplete));
    // A dismissed or failed save ends the dialog too; otherwise the button would stay dead.
    file->addEventListener(Event::CANCEL, bindMethod(this, &FzipTest::onFileComplete));
    file->addEventListener(IOErrorEvent::IO_ERROR, bindMethod(this, &FzipTest::onFileComplete));
}

void FzipTest::onFileComplete(Ref<Event> event) {
    // One handler serves completion, cancelling and failure; the cast singles out the failure,
    // which alone has a text to trace. The flag is cleared in every case.
    if (auto* failure = dynamic_cast<ErrorEvent*>(event.get()))
        trace(kFzipTestSource, __LINE__, "[Error] the archive could not be saved: " + failure->text);
    onSaving = false;
}

void FzipTest::onMouseClick1(Ref<Event>) {}

void FzipTest::onUploadComplete(Ref<Event> event) {
    trace(kFzipTestSource, __LINE__, "hahaha");
    auto* file = event ? dynamic_cast<FileReference*>(event->target.get()) : nullptr;
    // The old archive is replaced before the check, so an event without file data leaves an empty
    // one in _fzip.
    _fzip = make<FZip>();
    if (!file || !file->get_data()) return;
    try {
        _fzip->loadBytes(file->get_data());
        // An archive without entries yields a null entry 0, so the content is asked for only after
        // the test. Kit errors from loading or reading end in the trace below.
        if (Ref<FZipFile> first = _fzip->getFileAt(0)) first->get_content();
    } catch (const DynamicException& e) {
        trace(kFzipTestSource, __LINE__, "[Error] " + fzipTestMessageOf(e));
    }
}

void FzipTest::initData() {
    // There are no bytes to read, so the new archive has no entry 0.
    Ref<FZip> zip = make<FZip>();
    if (Ref<FZipFile> first = zip->getFileAt(0)) first->get_content();
    if (bitmap) bitmap->get_bitmapData();
}

// The members are listed by their C++ names, so renaming one in the class means changing it here
// too.
RT_REGISTER_CLASS(FzipTest, "FzipTest", Sprite) {
    RT_FIELD(bitmap);
    RT_FIELD(onSaving);
    RT_FIELD(_fzip);
    RT_METHOD(onMouseClick1);
    RT_METHOD(onUploadComplete);
    RT_METHOD(onMouseClick);
    RT_METHOD(onFileComplete);
    RT_METHOD(onComplete);
    RT_METHOD(initData);
}
