#pragma once
// An image decoder behind a codec key: decode hands the bitmap (or null) to a callback later.
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"

class ByteArray;

class IBitmapDecoder {
public:
    static ClassInfo* staticClass();  // registered as an interface
    virtual ~IBitmapDecoder() = default;
    virtual String get_codecKey() = 0;
    // onComp gets one argument: a BitmapData, or null when the bytes could not be decoded.
    virtual void decode(ByteArray* data, const Ref<Function>& onComp) = 0;
};
