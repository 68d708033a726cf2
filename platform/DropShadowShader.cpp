/*
 * Builds a silhouette from source alpha alone, discarding the source's colours.
 */
#include "platform/DropShadowShader.h"

void DropShadowShader::apply(const ShaderTexture& src, ShaderTexture& dst) const {
    dst = ShaderTexture(src.width, src.height);
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            float a = src.at(x, y).a;
            if (a == 0) {
                // The partner position in texture units must lie inside the unit square.
                double bx = x + 0.5 - uRadius[0], by = y + 0.5 - uRadius[1];
                if (bx >= 0 && by >= 0 && bx <= src.width && by <= src.height && src.sample(bx, by).a != 0)
                    a = uStrength;
            }
            dst.at(x, y) = {uColor[0] * a, uColor[1] * a, uColor[2] * a, a};
        }
}
