#pragma once
// Base of the filters a display object or BitmapData.applyFilter runs over pixels.
// A filter works on a premultiplied ARGB32 image that already has room for what the
// filter adds around the source (see extent).
#include "runtime/Dynamic.h"

struct PixelSurface;

class BitmapFilter : public Object {
    RT_CLASS(BitmapFilter)
public:
    virtual Ref<BitmapFilter> clone();
    // How many pixels the output reaches beyond the source on each side.
    struct Extent {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    virtual Extent extent() const { return {}; }
    // Filters the image in place.
    virtual void applyToSurface(PixelSurface surface);
};
