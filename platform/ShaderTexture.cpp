/*
 * Converts Cairo ARGB32 surfaces to float texels and back, and reads texels at fractional or
 * out-of-range positions. Both conversions keep colours premultiplied by alpha.
 */
#include "platform/ShaderTexture.h"
#include <cairo.h>
#include <algorithm>
#include <cmath>

namespace {
ShaderTexel texelOr0(const ShaderTexture& t, int x, int y) {
    if (x < 0 || y < 0 || x >= t.width || y >= t.height) return {};
    return t.at(x, y);
}
}  // namespace

ShaderTexel ShaderTexture::sample(double px, double py) const {
    // Moves texel centres to whole numbers: px 2.5 gives x0 = 2 with weight 0, while px 3.0 gives
    // x0 = 2 with weight 0.5, an even mix of columns 2 and 3.
    double fx = px - 0.5, fy = py - 0.5;
    int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    float wx = float(fx - x0), wy = float(fy - y0);
    if (wx == 0 && wy == 0) return texelOr0(*this, x0, y0);
    ShaderTexel a = texelOr0(*this, x0, y0), b = texelOr0(*this, x0 + 1, y0), c = texelOr0(*this, x0, y0 + 1),
                d = texelOr0(*this, x0 + 1, y0 + 1);
    auto mix = [&](float p, float q, float r, float s) {
        return (p * (1 - wx) + q * wx) * (1 - wy) + (r * (1 - wx) + s * wx) * wy;
    };
    return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b), mix(a.a, b.a, c.a, d.a)};
}

const ShaderTexel& ShaderTexture::clamped(int x, int y) const {
    // Needs at least one texel, since std::clamp requires its upper bound not to be below the
    // lower.
    return at(std::clamp(x, 0, width - 1), std::clamp(y, 0, height - 1));
}

ShaderTexture ShaderTexture::fromSurface(cairo_surface_t* s) {
    cairo_surface_flush(s);
    ShaderTexture t(cairo_image_surface_get_width(s), cairo_image_surface_get_height(s));
    const unsigned char* d = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < t.height; ++y) {
        // The stride counts bytes and may include padding after the last pixel, so each row is
        // located from it.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(d + size_t(y) * size_t(stride));
        for (int x = 0; x < t.width; ++x) {
            uint32_t p = row[x];
            t.at(x, y) = {((p >> 16) & 255) / 255.f, ((p >> 8) & 255) / 255.f, (p & 255) / 255.f, (p >> 24) / 255.f};
        }
    }
    return t;
}

void ShaderTexture::toSurface(cairo_surface_t* s) const {
    cairo_surface_flush(s);
    unsigned char* d = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    // Only the overlapping area is written; surface pixels beyond it stay as they were.
    int w = std::min(width, cairo_image_surface_get_width(s)), h = std::min(height, cairo_image_surface_get_height(s));
    for (int y = 0; y < h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(d + size_t(y) * size_t(stride));
        for (int x = 0; x < w; ++x) {
            const ShaderTexel& t = at(x, y);
            float a = std::clamp(t.a, 0.f, 1.f);
            // Limiting to alpha keeps the pixel valid as premultiplied; with a = 0.5, a colour of
            // 0.8 becomes 0.5 and is stored as 128, like the alpha.
            auto ch = [a](float v) { return uint32_t(std::clamp(v, 0.f, a) * 255 + 0.5f); };
            row[x] = (uint32_t(a * 255 + 0.5f) << 24) | (ch(t.r) << 16) | (ch(t.g) << 8) | ch(t.b);
        }
    }
    // Tells Cairo that the pixels changed outside its own drawing calls.
    cairo_surface_mark_dirty(s);
}
