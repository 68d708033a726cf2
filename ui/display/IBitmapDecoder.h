#pragma once
// An image decoder behind a codec key: decode hands the bitmap (or null) to a callback later.
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"

// Declared once: the pure virtuals and the by-name table, in this order.
#define UI_BITMAP_DECODER_MEMBERS(X)                                                            \
    X(String, get_codecKey, ())                                                                 \
    /* onComp gets one argument: a BitmapData, or null when the bytes could not be decoded. */  \
    X(void, decode, (ByteArray* data, const Ref<Function>& onComp))

class ByteArray;

class IBitmapDecoder {
    RT_INTERFACE_MEMBERS(UI_BITMAP_DECODER_MEMBERS)
    virtual ~IBitmapDecoder() = default;
};
