/*
 * Blends a filter's output with its source texel by texel, then writes the result to the surface.
 * One index walks both inputs and the result, so the effect must have the source's size.
 */
#include "kit/filters/FilterComposite.h"
#include <algorithm>

void FilterComposite::finish(const ShaderTexture& source, const ShaderTexture& effect, bool hideObject, bool knockout,
                             cairo_surface_t* out) {
    ShaderTexture r(source.width, source.height);
    for (size_t i = 0; i < r.texels.size(); ++i) {
        ShaderTexel e = effect.texels[i];
        // The blur writes unpremultiplied colour; bring it to premultiplied form first.
        e.r = std::min(e.r, e.a);
        e.g = std::min(e.g, e.a);
        e.b = std::min(e.b, e.a);
        const ShaderTexel& s = source.texels[i];
        if (knockout) {
            // The effect shows only where the source is transparent: source alpha 0.25 keeps 0.75
            // of it.
            float k = 1 - s.a;
            r.texels[i] = {e.r * k, e.g * k, e.b * k, e.a * k};
        } else if (hideObject) {
            r.texels[i] = e;
        } else {
            float k = 1 - s.a;
            r.texels[i] = {s.r + e.r * k, s.g + e.g * k, s.b + e.b * k, s.a + e.a * k};
        }
    }
    r.toSurface(out);
}
