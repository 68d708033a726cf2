/*
 * Recolours each pixel through a 4 by 5 matrix. Pixels are stored premultiplied, so applyToSurface
 * divides out alpha, applies the rows, clamps and multiplies the new alpha back in. Scripts see
 * the matrix as an array, which is copied on the way in and out.
 */
#include "kit/filters/ColorMatrixFilter.h"
#include <algorithm>
#include <cmath>
#include "kit/display/PixelSurface.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Containers.h"

ColorMatrixFilter::ColorMatrixFilter(Array* matrix) { set_matrix(matrix); }

void ColorMatrixFilter::set_matrix(Array* a) {
    static const double identity[20] = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    for (int i = 0; i < 20; ++i) {
        // Entries past the twentieth are ignored, and non-finite ones become 0 rather than the
        // identity value.
        double v = a && size_t(i) < a->items.size() ? a->items[size_t(i)].toNumber() : identity[i];
        m[i] = std::isfinite(v) ? v : 0;
    }
}

// Returns a new array, so editing it has no effect until it is passed to set_matrix.
Ref<Array> ColorMatrixFilter::get_matrix() const {
    Ref<Array> a = make<Array>();
    for (double v : m) a->push(Dynamic(v));
    return a;
}

Ref<BitmapFilter> ColorMatrixFilter::clone() {
    Ref<Array> a = get_matrix();
    return make<ColorMatrixFilter>(a.get());
}

void ColorMatrixFilter::applyToSurface(PixelSurface surface) {
    cairo_surface_t* s = surface.cairo;
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s) / 4;
    uint32_t* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t& p = px[size_t(y) * size_t(stride) + size_t(x)];
            double a = p >> 24;
            double in[4] = {0, 0, 0, a};
            // Skips the division for transparent pixels and leaves their colour at 0. With alpha
            // 128, a stored 64 becomes 127.5.
            if (a > 0)
                for (int c = 0; c < 3; ++c) in[c] = ((p >> (16 - 8 * c)) & 255) * 255.0 / a;
            double out[4];
            for (int r = 0; r < 4; ++r)
                out[r] = std::clamp(m[r * 5] * in[0] + m[r * 5 + 1] * in[1] + m[r * 5 + 2] * in[2] +
                                        m[r * 5 + 3] * in[3] + m[r * 5 + 4],
                                    0.0, 255.0);
            uint32_t na = uint32_t(out[3] + 0.5);
            // Uses the rounded alpha that is stored, so no colour exceeds it: 127.5 at alpha 128
            // goes back to 64.
            auto pm = [&](double v) { return uint32_t(v * na / 255.0 + 0.5); };
            p = (na << 24) | (pm(out[0]) << 16) | (pm(out[1]) << 8) | pm(out[2]);
        }
    cairo_surface_mark_dirty(s);
}

RT_REGISTER_CLASS(ColorMatrixFilter, "kit.filters.ColorMatrixFilter", BitmapFilter) {
    b.ctor<Array*>({Dynamic()});
    RT_PROP_ONLY(matrix);
}
