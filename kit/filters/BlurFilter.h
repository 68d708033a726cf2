#pragma once
// Box blur, blurX by blurY pixels wide, repeated quality times (3 passes come close to
// a Gaussian).
#include "kit/filters/BitmapFilter.h"

class BlurFilter : public BitmapFilter {
    RT_CLASS(BlurFilter)
public:
    BlurFilter(double blurX = 4, double blurY = 4, int quality = 1) : blurX(blurX), blurY(blurY), quality(quality) {}
    double blurX, blurY;
    int quality;

    Ref<BitmapFilter> clone() override;
    Extent extent() const override;
    void applyToSurface(PixelSurface surface) override;
};
