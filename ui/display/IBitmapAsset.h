#pragma once
// A skin object that knows its natural size; the asset component measures by it.
#include "runtime/ClassInfo.h"
#include "runtime/Dynamic.h"

class BitmapData;

class IBitmapAsset {
public:
    static ClassInfo* staticClass();  // registered as an interface
    virtual ~IBitmapAsset() = default;
    virtual double get_measuredWidth() = 0;
    virtual Ref<BitmapData> get_bitmapData() = 0;
    virtual double get_measuredHeight() = 0;
};
