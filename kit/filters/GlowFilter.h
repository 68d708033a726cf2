#pragma once
// Glow through the makers' 13-sample blur shader: quality passes with half the blur as
// radius and strength / 255 added to the glow's alpha, the object drawn over it.
#include "kit/filters/BitmapFilter.h"

class GlowFilter : public BitmapFilter {
    RT_CLASS(GlowFilter)
public:
    GlowFilter(uint32_t color = 0xFF0000, double alpha = 1, double blurX = 6, double blurY = 6, double strength = 2,
               int quality = 1, bool inner = false, bool knockout = false);
    uint32_t color;
    double alpha, blurX, blurY, strength;
    int quality;
    bool inner, knockout;

    Ref<BitmapFilter> clone() override;
    Extent extent() const override;
    void applyToSurface(PixelSurface surface) override;
};
