#pragma once
// A skin object that knows its natural size; the asset component measures by it.
#include "runtime/ClassInfo.h"
#include "runtime/Dynamic.h"

// Declared once: the pure virtuals and the by-name table, in this order.
#define UI_BITMAP_ASSET_MEMBERS(X)                           \
    X(double, get_measuredWidth, ())                         \
    X(Ref<BitmapData>, get_bitmapData, ())                   \
    X(double, get_measuredHeight, ())

class BitmapData;

class IBitmapAsset {
    RT_INTERFACE_MEMBERS(UI_BITMAP_ASSET_MEMBERS)
    virtual ~IBitmapAsset() = default;
};
