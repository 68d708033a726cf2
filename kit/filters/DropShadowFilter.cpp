/*
 * Draws a shadow with shaders: one pass makes an offset, coloured shadow from the source, further
 * passes blur it, and FilterComposite joins it with the source on the original surface. extent
 * repeats the offset and pass count used for drawing, so a change to either must be made in both
 * places.
 */
#include "kit/filters/DropShadowFilter.h"
#include <algorithm>
#include <cmath>
#include "kit/filters/FilterComposite.h"
#include "kit/display/PixelSurface.h"
#include "platform/DropShadowShader.h"
#include "platform/SingleBlurFilterShader.h"
#include "runtime/ClassBuilder.h"

DropShadowFilter::DropShadowFilter(double distance, double angle, uint32_t color, double alpha, double blurX,
                                   double blurY, double strength, int quality, bool inner, bool knockout,
                                   bool hideObject)
    : distance(distance), angle(angle), color(color), alpha(alpha), blurX(blurX), blurY(blurY), strength(strength),
      quality(quality), inner(inner), knockout(knockout), hideObject(hideObject) {}

Ref<BitmapFilter> DropShadowFilter::clone() {
    return make<DropShadowFilter>(distance, angle, color, alpha, blurX, blurY, strength, quality, inner, knockout,
                                  hideObject);
}

void DropShadowFilter::offset(int& dx, int& dy) const {
    double rad = angle * M_PI / 180;
    dx = std::isfinite(distance * std::cos(rad)) ? int(distance * std::cos(rad)) : 0;
    dy = std::isfinite(distance * std::sin(rad)) ? int(distance * std::sin(rad)) : 0;
}

BitmapFilter::Extent DropShadowFilter::extent() const {
    int dx, dy;
    offset(dx, dy);
    // One more than the clamped quality, the same number of blur passes as the loop in
    // applyToSurface.
    int passes = std::clamp(quality, 0, 15) + 1;
    // Without blur the samples sit on the pixel itself: no margin for the interpolation.
    auto reach = [passes](double blur) {
        // NaN is replaced first because clamp would let it through, and converting it to int is
        // undefined.
        double b = std::clamp(std::isnan(blur) ? 0.0 : blur, 0.0, 255.0);
        return b > 0 ? int(std::ceil(0.75 * b)) * passes + 1 : 0;
    };
    int bx = reach(blurX), by = reach(blurY);
    // The offset widens only the side the shadow moves towards. The defaults reach 3 * 2 + 1 = 7,
    // giving 7 left and top, 9 right and bottom.
    return {bx + std::max(0, -dx), by + std::max(0, -dy), bx + std::max(0, dx), by + std::max(0, dy)};
}

void DropShadowFilter::applyToSurface(PixelSurface surface) {
    // Each filter class shares one instance of each shader it uses.
    static DropShadowShader shadow;
    // Static shaders keep their values between calls, so the colour, radius and strength must be
    // set again for every filter.
    static SingleBlurFilterShader blur;
    ShaderTexture src = ShaderTexture::fromSurface(surface.cairo), a, b;
    float rgba[4] = {((color >> 16) & 255) / 255.f, ((color >> 8) & 255) / 255.f, (color & 255) / 255.f,
                     float(alpha)};
    int dx, dy;
    offset(dx, dy);
    std::copy(rgba, rgba + 4, shadow.uColor);
    shadow.uRadius[0] = float(dx);
    shadow.uRadius[1] = float(dy);
    shadow.uStrength = float(strength / 255);
    shadow.apply(src, a);
    std::copy(rgba, rgba + 4, blur.uColor);
    blur.uRadius[0] = float(blurX);
    blur.uRadius[1] = float(blurY);
    blur.uStrength = 0;
    // Runs at least once, even at quality 0. The swap leaves the newest result in a, which is what
    // finish receives.
    for (int pass = 1; pass < std::clamp(quality, 0, 15) + 2; ++pass) {
        blur.apply(a, b);
        std::swap(a, b);
    }
    FilterComposite::finish(src, a, hideObject, knockout, surface.cairo);
}

RT_REGISTER_CLASS(DropShadowFilter, "kit.filters.DropShadowFilter", BitmapFilter) {
    b.ctor<double, double, unsigned, double, double, double, double, int, bool, bool, bool>(
        {Dynamic(4.0), Dynamic(45.0), Dynamic(0), Dynamic(1.0), Dynamic(4.0), Dynamic(4.0), Dynamic(1.0), Dynamic(1),
         Dynamic(false), Dynamic(false), Dynamic(false)});
    RT_FIELD(distance);
    RT_FIELD(angle);
    RT_FIELD(color);
    RT_FIELD(alpha);
    RT_FIELD(blurX);
    RT_FIELD(blurY);
    RT_FIELD(strength);
    RT_FIELD(quality);
    RT_FIELD(inner);
    RT_FIELD(knockout);
    RT_FIELD(hideObject);
}
