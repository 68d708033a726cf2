#pragma once
// Decodes an image file (PNG, or anything the kit's loader reads) into a bitmap through
// the kit's loader. The callback runs later on the UI thread, exactly once per decode:
// with the bitmap, or with null when the bytes cannot be decoded or the image is larger
// than MAX_PIXELS. Several decodes may be in flight, kept apart by their loader.
#include "kit/utils/ByteArray.h"
#include "kit/utils/Dictionary.h"
#include "kit/display/Loader.h"
#include "ui/display/IBitmapDecoder.h"

class PngDecoder : public Object, public IBitmapDecoder {
    RT_CLASS(PngDecoder)
public:
    // Largest image the decoders accept (4096 x 4096).
    static constexpr int64_t MAX_PIXELS = int64_t(1) << 24;

    PngDecoder() = default;
    // Loader -> the caller's callback, for each decode in flight; made by the first decode.
    Ref<Dictionary> onCompDic;

    String get_codecKey() override { return "png"; }
    void decode(ByteArray* data, const Ref<Function>& onComp) override;
    // "complete" of a loader.
    void onLoadComp(Event* event);
    // "ioError" of a loader: the bytes were no image.
    void onLoadError(Event* event);

    // ---- Shared with the alpha-JPEG decoder ----
    // Width and height from a PNG or JPEG header; false when the bytes carry neither.
    static bool imageSize(const uint8_t* data, size_t size, int64_t& width, int64_t& height);
    // A loader started on the bytes, "complete" and "ioError" going to the two listeners.
    static Ref<Loader> startLoader(ByteArray* bytes, const Ref<Function>& onComplete, const Ref<Function>& onError);
    // Stops listening to the loader that sent the event.
    static void stopListening(Loader* loader, const Ref<Function>& onComplete, const Ref<Function>& onError);
    // Calls back null on the UI thread later, never inside the caller's call.
    static void failLater(const Ref<Function>& onComp);
    // The loader whose info sent the event, or null.
    static Loader* loaderOf(Event* event);
    // The loaded bitmap, or null when there is none or it is too large.
    static Ref<BitmapData> loadedBitmap(Loader* loader);
};
