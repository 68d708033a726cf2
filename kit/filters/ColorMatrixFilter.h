#pragma once
// A 4 x 5 colour matrix over unpremultiplied RGBA: each output channel is the row's
// weights times (r, g, b, a) plus its fifth entry (0..255).
#include "kit/filters/BitmapFilter.h"

class Array;

class ColorMatrixFilter : public BitmapFilter {
    RT_CLASS(ColorMatrixFilter)
public:
    // Null or short: the missing entries come from the identity matrix.
    explicit ColorMatrixFilter(Array* matrix = nullptr);
    Ref<Array> get_matrix() const;
    void set_matrix(Array* m);
    double m[20];

    Ref<BitmapFilter> clone() override;
    void applyToSurface(PixelSurface surface) override;
};
