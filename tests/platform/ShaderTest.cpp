#include <gtest/gtest.h>
#include <cmath>
#include "platform/DisplayObjectShader.h"
#include "platform/DropShadowShader.h"
#include "platform/SingleBlurFilterShader.h"

namespace {
ShaderTexture opaqueAt(int w, int h, std::initializer_list<std::pair<int, int>> cells) {
    ShaderTexture t(w, h);
    for (auto [x, y] : cells) t.at(x, y) = {0.2f, 0.4f, 0.6f, 1};
    return t;
}
}  // namespace

TEST(DropShadowShader, OffsetPartnersGetTheStrength) {
    DropShadowShader s;
    s.uRadius[0] = s.uRadius[1] = 4;
    s.uStrength = 0.5f;
    s.uColor[0] = 1;
    ShaderTexture src = opaqueAt(10, 10, {{1, 1}}), out;
    s.apply(src, out);
    EXPECT_FLOAT_EQ(out.at(5, 5).a, 0.5f);   // partner (1,1) is covered
    EXPECT_FLOAT_EQ(out.at(5, 5).r, 0.5f);   // colour times alpha
    EXPECT_FLOAT_EQ(out.at(1, 1).a, 1.f);    // own area keeps its alpha
    EXPECT_FLOAT_EQ(out.at(1, 1).g, 0.f);    // in the shadow colour
    EXPECT_FLOAT_EQ(out.at(2, 2).a, 0.f);
    EXPECT_FLOAT_EQ(out.at(3, 1).a, 0.f);    // partner outside the texture
}

TEST(SingleBlurFilterShader, CentreAndRingCases) {
    SingleBlurFilterShader s;
    s.uRadius[0] = s.uRadius[1] = 4;  // samples at 3, 2, 1 pixels
    s.uStrength = 0.1f;
    s.uColor[2] = 1;
    // All 12 outer samples covered, the centre transparent.
    ShaderTexture ring(9, 9);
    for (int d = 1; d <= 3; ++d)
        for (auto [x, y] : {std::pair{4 + d, 4}, {4 - d, 4}, {4, 4 + d}, {4, 4 - d}}) ring.at(x, y) = {0, 0, 0, 1};
    ShaderTexture out;
    s.apply(ring, out);
    EXPECT_NEAR(out.at(4, 4).a, 12.f / 13 * 0.6f + 0.1f, 1e-5);
    EXPECT_FLOAT_EQ(out.at(4, 4).b, 1.f);
    // A covered texel keeps its colour at 0.9 alpha; an isolated empty one stays empty.
    ShaderTexture one = opaqueAt(9, 9, {{0, 0}});
    s.apply(one, out);
    EXPECT_FLOAT_EQ(out.at(0, 0).a, 0.9f);
    EXPECT_FLOAT_EQ(out.at(0, 0).g, 0.4f);
    EXPECT_FLOAT_EQ(out.at(8, 8).a, 0.f);
}

TEST(DisplayObjectShader, SmoothingAndColourTransform) {
    ShaderTexture src = opaqueAt(3, 3, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}});
    src.at(1, 1) = {1, 1, 1, 1};
    DisplayObjectShader plain, smooth;
    smooth.useGaussian = 1;
    ShaderTexture a, b;
    plain.apply(src, a);
    EXPECT_FLOAT_EQ(a.at(1, 1).r, 1.f);
    smooth.apply(src, b);
    float wc = 1.1f * 1.1f, we = (1.1f - 1 / 8.f) * (1.1f - 1 / 8.f), wd = (1.1f - std::sqrt(2.f) / 8) * (1.1f - std::sqrt(2.f) / 8);
    EXPECT_NEAR(b.at(1, 1).r, (wc * 1 + (4 * we + 4 * wd) * 0.2f) / (wc + 4 * we + 4 * wd), 1e-5);
    // A 1 x 1 texture is never smoothed.
    ShaderTexture tiny = opaqueAt(1, 1, {{0, 0}}), c;
    smooth.apply(tiny, c);
    EXPECT_FLOAT_EQ(c.at(0, 0).r, 0.2f);
    // Colour transform on unpremultiplied colour, then the object's alpha.
    DisplayObjectShader ct;
    ct.hasColorTransform = true;
    ct.multiplier[0] = 0;
    ct.offset[0] = 255;
    ct.alpha = 0.5f;
    ct.apply(tiny, c);
    EXPECT_FLOAT_EQ(c.at(0, 0).r, 0.5f);
    EXPECT_FLOAT_EQ(c.at(0, 0).a, 0.5f);
}
