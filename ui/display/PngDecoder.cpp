/*
 * Turns image bytes into a bitmap asynchronously through the kit's loader. decode checks the size
 * in the header, starts a loader and files the callback under it; the loader's event leads back
 * through loaderOf to that entry, which is removed before the callback runs. The loader and size
 * helpers are static and leave the dictionary alone, so the alpha-JPEG decoder can use them with
 * its own.
 */
#include "ui/display/PngDecoder.h"
#include "kit/display/Bitmap.h"
#include "kit/events/IOErrorEvent.h"
#include "kit/system/LoaderContext.h"
#include "kit/utils/MainThreadQueue.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "compat/avatar/ObjectOperation.h"

namespace {
// Each byte is widened before the shift, because a plain byte promotes to int and 0x80 or more
// shifted by 24 would not fit.
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint32_t be16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }
}  // namespace

bool PngDecoder::imageSize(const uint8_t* d, size_t n, int64_t& width, int64_t& height) {
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The 24 bytes cover the signature, the chunk length, the type at 12, the width at 16 and the
    // height at 20.
    if (n >= 24 && std::equal(png, png + 8, d) && std::equal(d + 12, d + 16, "IHDR")) {
        width = be32(d + 16);
        height = be32(d + 20);
        return true;
    }
    if (n < 4 || d[0] != 0xFF || d[1] != 0xD8) return false;
    // JPEG: walk the marker segments up to the frame header.
    size_t i = 2;
    while (i + 4 <= n) {
        if (d[i] != 0xFF) return false;
        uint8_t marker = d[i + 1];
        if (marker == 0xFF) {  // fill byte
            // Moves one byte only, since the second 0xFF may itself begin the real marker.
            ++i;
            continue;
        }
        // These markers stand alone, with no length field to read or skip.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            i += 2;
            continue;
        }
        size_t len = be16(d + i + 2);
        // C0 to CF are frame headers except C4, C8 and CC, which would yield a false size if read
        // as one.
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // The height at offset 5 and the width at offset 7 take two bytes each, hence nine in
            // total.
            if (i + 9 > n) return false;
            height = be16(d + i + 5);
            width = be16(d + i + 7);
            return true;
        }
        // The length includes its own two bytes, so a smaller value is malformed.
        if (len < 2) return false;
        // The marker's two bytes are not in the length: a segment at 2 with length 16 puts the
        // next at 2 + 2 + 16 = 20.
        i += 2 + len;
    }
    return false;
}

Ref<Loader> PngDecoder::startLoader(ByteArray* bytes, const Ref<Function>& onComplete, const Ref<Function>& onError) {
    Ref<Loader> loader = make<Loader>();
    Ref<LoaderContext> context = make<LoaderContext>();
    // Decode while loading rather than on first use.
    if (ObjectOperation::hasField(Dynamic(context), "imageDecodingPolicy")) context->imageDecodingPolicy = "onLoad";
    // Listeners are attached before loading starts, so that neither outcome can be missed.
    loader->get_contentLoaderInfo()->addEventListener(Event::COMPLETE, onComplete);
    loader->get_contentLoaderInfo()->addEventListener(IOErrorEvent::IO_ERROR, onError);
    loader->loadBytes(bytes, context.get());
    return loader;
}

// Expects the same two listeners that were given to startLoader; otherwise they stay attached.
void PngDecoder::stopListening(Loader* loader, const Ref<Function>& onComplete, const Ref<Function>& onError) {
    loader->get_contentLoaderInfo()->removeEventListener(Event::COMPLETE, onComplete);
    loader->get_contentLoaderInfo()->removeEventListener(IOErrorEvent::IO_ERROR, onError);
}

void PngDecoder::failLater(const Ref<Function>& onComp) {
    if (!onComp) return;
    // The lambda keeps its own reference to the callback until the queue runs it.
    MainThreadQueue::post([onComp] { onComp->call({Dynamic()}); });
}

Loader* PngDecoder::loaderOf(Event* event) {
    if (!event) return nullptr;
    // An event from another kind of target gives null, and the handlers then return without
    // calling back.
    auto* info = dynamic_cast<LoaderInfo*>(event->target.get());
    return info ? info->get_loader() : nullptr;
}

Ref<BitmapData> PngDecoder::loadedBitmap(Loader* loader) {
    auto* bitmap = dynamic_cast<Bitmap*>(loader->get_content());
    BitmapData* data = bitmap ? bitmap->get_bitmapData() : nullptr;
    // Measures the decoded bitmap itself, which also covers formats whose header imageSize cannot
    // read.
    if (!data || int64_t(data->get_width()) * data->get_height() > MAX_PIXELS) return nullptr;
    return Ref<BitmapData>(data);
}

void PngDecoder::decode(ByteArray* data, const Ref<Function>& onComp) {
    if (!data) throwFault(Fault::NullObjectReference);
    int64_t w = 0, h = 0;
    if (imageSize(data->data(), data->size(), w, h) && w * h > MAX_PIXELS) {
        failLater(onComp);
        return;
    }
    if (!onCompDic) onCompDic = make<Dictionary>(true);
    Ref<Loader> loader = startLoader(data, bindMethod(this, &PngDecoder::onLoadComp),
                                     bindMethod(this, &PngDecoder::onLoadError));
    onCompDic->set(Dynamic(loader), Dynamic(onComp));
}

void PngDecoder::onLoadComp(Event* event) {
    Ref<Loader> loader(loaderOf(event));
    if (!loader) return;
    KeepAlive keep(this);
    stopListening(loader.get(), bindMethod(this, &PngDecoder::onLoadComp), bindMethod(this, &PngDecoder::onLoadError));
    // The entry is taken out before the call, so a callback that starts another decode finds no
    // leftover of this one.
    Dynamic onComp = onCompDic ? onCompDic->get(Dynamic(loader)) : Dynamic();
    if (onCompDic) onCompDic->remove(Dynamic(loader));
    if (onComp.isFunction()) onComp.call({Dynamic(loadedBitmap(loader.get()))});
}

void PngDecoder::onLoadError(Event* event) {
    Ref<Loader> loader(loaderOf(event));
    if (!loader) return;
    KeepAlive keep(this);
    stopListening(loader.get(), bindMethod(this, &PngDecoder::onLoadComp), bindMethod(this, &PngDecoder::onLoadError));
    Dynamic onComp = onCompDic ? onCompDic->get(Dynamic(loader)) : Dynamic();
    if (onCompDic) onCompDic->remove(Dynamic(loader));
    if (onComp.isFunction()) onComp.call({Dynamic()});
}

RT_REGISTER_CLASS(PngDecoder, "org.zavevuzo.kivDisplay.image.PngDecoder", Object) {
    b.implements(IBitmapDecoder::staticClass());
    RT_FIELD(onCompDic);
    RT_GETTER(codecKey);
    RT_METHOD(decode);
    RT_METHOD(onLoadComp);
    RT_METHOD(onLoadError);
}
