#pragma once
// Decodes the alpha-JPEG container: a big-endian u32 length N, N bytes of zlib stream
// holding the alpha block, then a JPEG file. The alpha block is a readUTF tag
// "alphaBlock" followed by one ARGB word per pixel (rows top down) whose A byte becomes
// the opacity of the JPEG's pixel. The callback runs later on the UI thread, exactly once
// per decode: with the transparent bitmap, or with null for a wrong tag, a short or
// corrupt alpha block, undecodable JPEG bytes or an image above PngDecoder::MAX_PIXELS.
// A container too short for its own header throws EOFError 2030 at once.
#include "kit/utils/ByteArray.h"
#include "kit/utils/Dictionary.h"
#include "ui/display/IBitmapDecoder.h"

class BitmapData;
class Event;

class Jpeg32Decoder : public Object, public IBitmapDecoder {
    RT_CLASS(Jpeg32Decoder)
public:
    Jpeg32Decoder();
    // Loader -> callback and loader -> compressed alpha block, for each decode in flight.
    Ref<Dictionary> onCompDic;
    Ref<Dictionary> alphaBlockDic;

    String get_codecKey() override { return "jpeg32"; }
    // Reads data from its start and leaves its position at its end.
    void decode(ByteArray* data, const Ref<Function>& onComp) override;
    void onLoadComp(Event* event);
    void onLoadError(Event* event);

    // The opaque bitmap with the block's alpha, or null when the tag is wrong. The block is
    // inflated in place, no further than the tag and the bitmap's pixels need; corrupt data
    // throws IOError 2058 and too few pixels EOFError 2030.
    static Ref<BitmapData> writeAlphaToBitmapData(ByteArray* bytes, BitmapData* bitmapData);
};
