/*
 * Computes each output texel from premultiplied source colour: optional smoothing first, then the
 * colour transform, then the object's alpha. Fully transparent source texels leave the loop early,
 * so neither smoothing nor an alpha offset can make them visible.
 */
#include "platform/DisplayObjectShader.h"
#include <algorithm>
#include <cmath>

void DisplayObjectShader::apply(const ShaderTexture& src, ShaderTexture& dst) const {
    // The target is replaced before the source is read, so the two must be different textures.
    dst = ShaderTexture(src.width, src.height);
    const int R = useGaussian;
    // A size of 1 means the size is not known yet: no smoothing.
    const bool smooth = R > 0 && src.width > 1 && src.height > 1;
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            ShaderTexel c = src.at(x, y);
            if (c.a == 0) {
                dst.at(x, y) = {};
                continue;
            }
            if (smooth) {
                ShaderTexel sum;
                float total = 0;
                for (int i = -R, ni = 0; i <= R && ni < 256; ++i, ++ni)
                    for (int j = -R, nj = 0; j <= R && nj < 256; ++j, ++nj) {
                        // The centre texel weighs 1.1 squared, 1.21; one at distance 4 weighs 0.6
                        // squared, 0.36.
                        float f = 1.1f - std::sqrt(float(i * i + j * j)) / 8.f;
                        f *= f;
                        const ShaderTexel& t = src.clamped(x + j, y + i);
                        total += f;
                        sum.r += f * t.r;
                        sum.g += f * t.g;
                        sum.b += f * t.b;
                        sum.a += f * t.a;
                    }
                c = {sum.r / total, sum.g / total, sum.b / total, sum.a / total};
            }
            if (hasColorTransform) {
                float a = c.a;
                // Alpha is not zero here, so the division is defined. Red 0.25 at alpha 0.5
                // becomes 0.5; an offset of 51 adds 0.2, and premultiplying again gives 0.35.
                float rgb[3] = {c.r / a, c.g / a, c.b / a};
                for (int k = 0; k < 3; ++k) rgb[k] = std::clamp(rgb[k] * multiplier[k] + offset[k] / 255.f, 0.f, 1.f);
                a = std::clamp(a * multiplier[3] + offset[3] / 255.f, 0.f, 1.f);
                if (a > 0)
                    dst.at(x, y) = {rgb[0] * a * alpha, rgb[1] * a * alpha, rgb[2] * a * alpha, a * alpha};
                else
                    dst.at(x, y) = {};
            } else {
                dst.at(x, y) = {c.r * alpha, c.g * alpha, c.b * alpha, c.a * alpha};
            }
        }
}
