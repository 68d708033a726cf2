/*
 * Splits a container into a compressed alpha block and a JPEG, loads the JPEG asynchronously and
 * merges the two once it has loaded. decode files the callback and the alpha block under the
 * loader in two dictionaries; onLoadComp or onLoadError finds them by that same loader, removes
 * both and then calls back. Loading, listening and the size limit come from PngDecoder's static
 * helpers.
 */
#include "ui/display/Jpeg32Decoder.h"
#include "kit/display/BitmapData.h"
#include "kit/display/Error.h"
#include "kit/display/Loader.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Deflate.h"
#include "runtime/Exception.h"
#include "ui/display/PngDecoder.h"

namespace {
const char* const kTag = "alphaBlock";

// Inflates a zlib stream no further than the 2-byte tag length, the tag and `pixelBytes`;
// anything after that is never inflated. A stream that ends earlier gives what it held.
std::vector<uint8_t> inflateAlphaBlock(const std::vector<uint8_t>& in, size_t pixelBytes) {
    Deflate::Inflater z(in.data(), in.size(), Deflate::Format::Zlib);
    std::vector<uint8_t> out(2);
    // Only the two length bytes are asked for at first, because the full limit depends on their
    // value.
    size_t limit = 2;
    bool headerRead = false;
    size_t produced = 0;
    for (;;) {
        size_t got = 0;
        Deflate::Status s = z.next(out.data() + produced, limit - produced, got);
        produced += got;
        if (s == Deflate::Status::End) break;
        if (s == Deflate::Status::Corrupt) ByteArray::checkInflate(s, limit);
        // A full buffer means one of two things: the length bytes have just arrived, or everything
        // needed is there and the rest of the stream can be left alone.
        if (produced == limit) {
            if (headerRead) break;
            headerRead = true;
            // With length bytes 0 and 10 and a 2 x 2 image (16 pixel bytes), the limit becomes 2 +
            // 10 + 16 = 28.
            limit = 2 + ((size_t(out[0]) << 8) | out[1]) + pixelBytes;
            out.resize(limit);
            continue;
        }
        if (z.inputLeft() == 0) ByteArray::checkInflate(Deflate::Status::Truncated, limit);  // the stream stops short
    }
    // Cuts off the unfilled tail, so that a short stream runs out of pixels later instead of
    // passing zero bytes off as transparent ones.
    out.resize(produced);
    return out;
}
}  // namespace

Jpeg32Decoder::Jpeg32Decoder() : onCompDic(make<Dictionary>(true)), alphaBlockDic(make<Dictionary>(true)) {}

void Jpeg32Decoder::decode(ByteArray* data, const Ref<Function>& onComp) {
    if (!data) throwFault(Fault::NullObjectReference);
    data->set_position(0);
    uint32_t n = data->readUnsignedInt();
    // A length beyond the remaining bytes fails before any loader is started.
    if (n > data->get_bytesAvailable()) {
        data->set_position(data->get_length());
        EOFError::raise();
    }
    // Exactly N bytes: the kit's readBytes would take the whole rest for a length of 0.
    const uint8_t* p = data->data() + 4;
    Ref<ByteArray> alpha = make<ByteArray>(std::vector<uint8_t>(p, p + n));
    // The JPEG is whatever follows the alpha block: of 100 bytes with n = 30, it gets 100 - 4 - 30
    // = 66.
    Ref<ByteArray> jpeg = make<ByteArray>(std::vector<uint8_t>(p + n, p + (data->size() - 4)));
    data->set_position(data->get_length());
    int64_t w = 0, h = 0;
    // Refuses an oversized image from its header alone, before decoding. When no size can be read
    // the load goes ahead, and loadedBitmap checks the decoded size.
    if (PngDecoder::imageSize(jpeg->data(), jpeg->size(), w, h) && w * h > PngDecoder::MAX_PIXELS) {
        PngDecoder::failLater(onComp);
        return;
    }
    Ref<Loader> loader = PngDecoder::startLoader(jpeg.get(), bindMethod(this, &Jpeg32Decoder::onLoadComp),
                                                 bindMethod(this, &Jpeg32Decoder::onLoadError));
    // Both entries must be in place before the loader's event arrives, as the handlers have no
    // other way to reach them.
    onCompDic->set(Dynamic(loader), Dynamic(onComp));
    alphaBlockDic->set(Dynamic(loader), Dynamic(alpha));
}

void Jpeg32Decoder::onLoadComp(Event* event) {
    Ref<Loader> loader(PngDecoder::loaderOf(event));
    if (!loader) return;
    // The callback may release the last outside reference to this decoder, so it is held until the
    // method returns.
    KeepAlive keep(this);
    PngDecoder::stopListening(loader.get(), bindMethod(this, &Jpeg32Decoder::onLoadComp),
                              bindMethod(this, &Jpeg32Decoder::onLoadError));
    Dynamic onComp = onCompDic->get(Dynamic(loader));
    Ref<ByteArray> alpha = alphaBlockDic->get(Dynamic(loader)).asRef<ByteArray>();
    // Entries go first, so that a failure below or in the callback leaves none behind.
    onCompDic->remove(Dynamic(loader));
    alphaBlockDic->remove(Dynamic(loader));
    Ref<BitmapData> result;
    Ref<BitmapData> jpeg = PngDecoder::loadedBitmap(loader.get());
    // If either part is missing, the result stays null and the callback still runs.
    if (jpeg && alpha) {
        try {
            result = writeAlphaToBitmapData(alpha.get(), jpeg.get());
        } catch (const DynamicException&) {
            result = nullptr;  // corrupt or short alpha block
        }
    }
    if (onComp.isFunction()) onComp.call({Dynamic(result)});
}

// Clears both dictionaries as onLoadComp does, but reports null without looking at the alpha
// block.
void Jpeg32Decoder::onLoadError(Event* event) {
    Ref<Loader> loader(PngDecoder::loaderOf(event));
    if (!loader) return;
    KeepAlive keep(this);
    PngDecoder::stopListening(loader.get(), bindMethod(this, &Jpeg32Decoder::onLoadComp),
                              bindMethod(this, &Jpeg32Decoder::onLoadError));
    Dynamic onComp = onCompDic->get(Dynamic(loader));
    onCompDic->remove(Dynamic(loader));
    alphaBlockDic->remove(Dynamic(loader));
    if (onComp.isFunction()) onComp.call({Dynamic()});
}

Ref<BitmapData> Jpeg32Decoder::writeAlphaToBitmapData(ByteArray* bytes, BitmapData* bitmapData) {
    if (!bytes || !bitmapData) throwFault(Fault::NullObjectReference);
    int w = bitmapData->get_width(), h = bitmapData->get_height();
    // Widened before multiplying, since 65536 x 65536 would overflow an int. The check also bounds
    // the inflation buffer and the two bitmaps made below.
    if (int64_t(w) * h > PngDecoder::MAX_PIXELS) return nullptr;
    // Four bytes per pixel. The caller's compressed bytes are replaced, so the same array cannot
    // be passed in a second time.
    bytes->bytes() = inflateAlphaBlock(bytes->bytes(), size_t(w) * size_t(h) * 4);
    bytes->set_position(0);
    // readUTF consumes the length and the tag, which leaves the position on the first pixel for
    // setPixels.
    if (bytes->readUTF() != kTag) return nullptr;
    Ref<BitmapData> alpha = make<BitmapData>(w, h, true, 0x00000000);
    Ref<BitmapData> result = make<BitmapData>(w, h, true, 0x00000000);
    alpha->setPixels(0, 0, w, h, bytes);
    // Colour comes from the JPEG and opacity from the alpha bitmap, whose own colour bytes play no
    // part.
    result->copyPixels(bitmapData, 0, 0, w, h, 0, 0, alpha.get(), 0, 0, true);
    return result;
}

RT_REGISTER_CLASS(Jpeg32Decoder, "org.zavevuzo.kivDisplay.image.Jpeg32Decoder", Object) {
    using C = Jpeg32Decoder;
    b.implements(IBitmapDecoder::staticClass());
    RT_FIELD(onCompDic);
    RT_FIELD(alphaBlockDic);
    RT_GETTER(codecKey);
    RT_METHOD(decode);
    RT_METHOD(onLoadComp);
    RT_METHOD(onLoadError);
    b.staticMethod("writeAlphaToBitmapData", &C::writeAlphaToBitmapData);
}
