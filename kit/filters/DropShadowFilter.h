#pragma once
// Drop shadow through the makers' shaders: one silhouette pass offset by the distance
// along the angle, then quality + 1 passes of the 13-sample blur, the object drawn over
// the result unless hidden or knocked out.
#include "kit/filters/BitmapFilter.h"

class DropShadowFilter : public BitmapFilter {
    RT_CLASS(DropShadowFilter)
public:
    DropShadowFilter(double distance = 4, double angle = 45, uint32_t color = 0, double alpha = 1, double blurX = 4,
                     double blurY = 4, double strength = 1, int quality = 1, bool inner = false, bool knockout = false,
                     bool hideObject = false);
    double distance, angle;
    uint32_t color;
    double alpha, blurX, blurY, strength;
    int quality;
    bool inner, knockout, hideObject;

    Ref<BitmapFilter> clone() override;
    Extent extent() const override;
    void applyToSurface(PixelSurface surface) override;
    // The silhouette offset: distance times cos and sin of the angle, each truncated.
    void offset(int& dx, int& dy) const;
};
