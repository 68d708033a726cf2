/*
 * Blurs an image in place by averaging runs of pixels, first along rows and then along columns,
 * once per quality step. extent and applyToSurface share the same radius and pass helpers, so the
 * margin asked for matches the spread.
 */
#include "kit/filters/BlurFilter.h"
#include <algorithm>
#include <cmath>
#include <vector>
#include "kit/display/PixelSurface.h"
#include "runtime/ClassBuilder.h"

Ref<BitmapFilter> BlurFilter::clone() { return make<BlurFilter>(blurX, blurY, quality); }

namespace {
// Half the width, rounded down: 4 gives 2, 255 gives 127, and anything below 2 gives 0, which
// skips that axis. Non-finite widths also give 0.
int radiusOf(double blur) { return std::isfinite(blur) ? int(std::clamp(blur, 0.0, 255.0) / 2) : 0; }
int passes(int quality) { return std::clamp(quality, 0, 15); }

// One box pass along a line of n values with the given step (premultiplied channels).
void boxLine(uint32_t* p, int n, int step, int r, std::vector<uint32_t>& tmp) {
    tmp.resize(size_t(n));
    // Works from a copy, because the sliding window still needs original values that p has already
    // overwritten.
    for (int i = 0; i < n; ++i) tmp[size_t(i)] = p[size_t(i) * size_t(step)];
    const int win = 2 * r + 1;
    uint32_t sum[4] = {0, 0, 0, 0};
    auto addPx = [&](int i, int sign) {
        // Pixels outside the line count as zero while the divisor stays the same, so edges fade
        // out.
        if (i < 0 || i >= n) return;
        uint32_t v = tmp[size_t(i)];
        // A sign of -1 wraps in unsigned arithmetic, and the sum still comes out right.
        for (int c = 0; c < 4; ++c) sum[c] += uint32_t(sign) * ((v >> (8 * c)) & 255);
    };
    for (int i = -r; i <= r; ++i) addPx(i, 1);
    for (int i = 0; i < n; ++i) {
        uint32_t out = 0;
        // Rounds to nearest: with a window of 5, a sum of 12 gives 2 and 13 gives 3.
        for (int c = 0; c < 4; ++c) out |= ((sum[c] + win / 2) / win) << (8 * c);
        p[size_t(i) * size_t(step)] = out;
        addPx(i - r, -1);
        addPx(i + r + 1, 1);
    }
}
}  // namespace

BitmapFilter::Extent BlurFilter::extent() const {
    int x = radiusOf(blurX) * passes(quality), y = radiusOf(blurY) * passes(quality);
    return {x, y, x, y};
}

void BlurFilter::applyToSurface(PixelSurface surface) {
    cairo_surface_t* s = surface.cairo;
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s) / 4;
    uint32_t* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
    int rx = radiusOf(blurX), ry = radiusOf(blurY);
    std::vector<uint32_t> tmp;
    for (int q = 0; q < passes(quality); ++q) {
        if (rx > 0)
            for (int y = 0; y < h; ++y) boxLine(px + size_t(y) * size_t(stride), w, 1, rx, tmp);
        if (ry > 0)
            for (int x = 0; x < w; ++x) boxLine(px + x, h, stride, ry, tmp);
    }
    cairo_surface_mark_dirty(s);
}

RT_REGISTER_CLASS(BlurFilter, "kit.filters.BlurFilter", BitmapFilter) {
    b.ctor<double, double, int>({Dynamic(4.0), Dynamic(4.0), Dynamic(1)});
    RT_FIELD(blurX);
    RT_FIELD(blurY);
    RT_FIELD(quality);
}
