#pragma once
// PNG (libpng) and JPEG (libjpeg) decoding into bitmap data. Image sizes are checked
// against BitmapData's caps before any pixel memory is taken, so a header that claims a
// huge image is refused instead of allocated. Safe to call from a worker thread.
#include <cstddef>
#include <cstdint>
#include "kit/display/BitmapData.h"

class ImageDecoder {
public:
    enum class Format { Unknown, Png, Jpeg };
    static Format sniff(const uint8_t* data, size_t size);
    // The decoded image, or null with a reason in error.
    static Ref<BitmapData> decode(const uint8_t* data, size_t size, String& error);

    // Encodes as PNG (for saving what was rendered); false with a reason on failure.
    static bool encodePng(BitmapData* bitmap, std::vector<uint8_t>& out, String& error);
    // Encodes the colour channels as baseline JPEG; quality 1 to 100 (clamped).
    static bool encodeJpeg(BitmapData* bitmap, int quality, std::vector<uint8_t>& out, String& error);
};
