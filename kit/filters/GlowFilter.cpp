/*
 * Draws a glow by blurring a copy of the surface several times and handing the last pass, with the
 * untouched source, to FilterComposite. The pass count comes from one helper, so the margin
 * reported by extent() grows with the passes that applyToSurface() runs.
 */
#include "kit/filters/GlowFilter.h"
#include <algorithm>
#include <cmath>
#include "kit/filters/FilterComposite.h"
#include "kit/display/PixelSurface.h"
#include "platform/SingleBlurFilterShader.h"
#include "runtime/ClassBuilder.h"

GlowFilter::GlowFilter(uint32_t color, double alpha, double blurX, double blurY, double strength, int quality,
                       bool inner, bool knockout)
    : color(color), alpha(alpha), blurX(blurX), blurY(blurY), strength(strength), quality(quality), inner(inner),
      knockout(knockout) {}

Ref<BitmapFilter> GlowFilter::clone() {
    return make<GlowFilter>(color, alpha, blurX, blurY, strength, quality, inner, knockout);
}

// Quality 0 or below still blurs once, and 20 is cut to 15.
static int passesOf(int quality) { return std::clamp(quality, 1, 15); }

BitmapFilter::Extent GlowFilter::extent() const {
    int p = passesOf(quality);
    // NaN is replaced first because clamp would let it through to the int conversion. With blurX
    // 6, 0.75 * 6 / 2 = 2.25 rounds up to 3, so one pass gives a margin of 4 and three passes give
    // 10.
    int bx = int(std::ceil(0.75 * std::clamp(std::isnan(blurX) ? 0.0 : blurX, 0.0, 255.0) / 2)) * p + 1;
    int by = int(std::ceil(0.75 * std::clamp(std::isnan(blurY) ? 0.0 : blurY, 0.0, 255.0) / 2)) * p + 1;
    return {bx, by, bx, by};
}

void GlowFilter::applyToSurface(PixelSurface surface) {
    // One shader object serves all glows, so its uniforms are set again on each call.
    static SingleBlurFilterShader blur;
    ShaderTexture src = ShaderTexture::fromSurface(surface.cairo), a = src, b;
    blur.uColor[0] = ((color >> 16) & 255) / 255.f;
    blur.uColor[1] = ((color >> 8) & 255) / 255.f;
    blur.uColor[2] = (color & 255) / 255.f;
    blur.uColor[3] = float(alpha);
    blur.uRadius[0] = float(blurX / 2);
    blur.uRadius[1] = float(blurY / 2);
    blur.uStrength = float(strength / 255);
    for (int pass = 0; pass < passesOf(quality); ++pass) {
        blur.apply(a, b);
        // After the swap the newest pass is in a, whatever the pass count.
        std::swap(a, b);
    }
    FilterComposite::finish(src, a, false, knockout, surface.cairo);
}

RT_REGISTER_CLASS(GlowFilter, "kit.filters.GlowFilter", BitmapFilter) {
    b.ctor<unsigned, double, double, double, double, int, bool, bool>(
        {Dynamic(0xFF0000), Dynamic(1.0), Dynamic(6.0), Dynamic(6.0), Dynamic(2.0), Dynamic(1), Dynamic(false),
         Dynamic(false)});
    RT_FIELD(color);
    RT_FIELD(alpha);
    RT_FIELD(blurX);
    RT_FIELD(blurY);
    RT_FIELD(strength);
    RT_FIELD(quality);
    RT_FIELD(inner);
    RT_FIELD(knockout);
}
