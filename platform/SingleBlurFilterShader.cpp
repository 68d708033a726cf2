/*
 * Fills dst from src texel by texel, dimming covered texels and blurring alpha only into uncovered
 * ones.
 */
#include "platform/SingleBlurFilterShader.h"

void SingleBlurFilterShader::apply(const ShaderTexture& src, ShaderTexture& dst) const {
    static const float d[3] = {0.75f, 0.5f, 0.25f};
    // Replaced before any src texel is read, so src and dst must be different objects.
    dst = ShaderTexture(src.width, src.height);
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            double cx = x + 0.5, cy = y + 0.5;
            const ShaderTexel& centre = src.at(x, y);
            if (centre.a > 0.00001f) {
                dst.at(x, y) = {centre.r, centre.g, centre.b, centre.a * 0.9f};
                continue;
            }
            float sum = centre.a;
            // A uRadius[0] of 4 samples 3, 2 and 1 to each side.
            for (float f : d) {
                double rx = uRadius[0] * f, ry = uRadius[1] * f;
                sum += src.sample(cx + rx, cy).a + src.sample(cx - rx, cy).a + src.sample(cx, cy + ry).a +
                       src.sample(cx, cy - ry).a;
            }
            // The centre is near 0 here, so twelve samples of alpha 1 give about 0.554.
            float a = sum / 13.f * 0.6f;
            // The colour is not premultiplied here.
            dst.at(x, y) = {uColor[0], uColor[1], uColor[2], a > 0.00001f ? a + uStrength : a};
        }
}
