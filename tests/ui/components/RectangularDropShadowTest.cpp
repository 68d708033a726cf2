// The rectangular drop shadow: its parameters and their defaults, the cached sample bitmap
// and its strips, the eight fills of a repaint, bad parameters that keep the last good
// bitmaps, and pictures of the shadow on the headless stage.
#include <gtest/gtest.h>
#include <cmath>
#include "kit/filters/DropShadowFilter.h"
#include "kit/display/Graphics.h"
#include "tests/ui/PictureSupport.h"
#include "tests/ui/UiTestStage.h"
#include "ui/components/RectangularDropShadow.h"

namespace {

class RectangularDropShadowTest : public ::testing::Test {
protected:
    void SetUp() override { clearUiTestStage(); }
    void TearDown() override { clearUiTestStage(); }
    static Stage* stage() { return uiTestStage(); }

    // A shadow of w x h at (x, y) on the stage, validated.
    static Ref<RectangularDropShadow> placed(double x, double y, double w, double h) {
        auto s = make<RectangularDropShadow>();
        s->set_x(x);
        s->set_y(y);
        s->set_width(w);
        s->set_height(h);
        stage()->addChild(s.get());
        return s;
    }
    // The bitmap fills the last repaint recorded, with the bitmap each one uses.
    static std::vector<const GraphicsFill*> bitmapFills(RectangularDropShadow* s) {
        std::vector<const GraphicsFill*> out;
        for (const GraphicsFill& f : s->get_graphics()->commandList().fills)
            if (f.kind == GraphicsFill::Bitmap) out.push_back(&f);
        return out;
    }
    static size_t fillCount(RectangularDropShadow* s) { return s->get_graphics()->commandList().fills.size(); }
    // The kit's own spread for a filter with the shadow's parameters.
    static BitmapFilter::Extent spreadOf(RectangularDropShadow* s) {
        DropShadowFilter f(s->get_distance(), s->get_angle(), 0, s->get_alpha(), s->get_blurX(), s->get_blurY());
        return f.extent();
    }
};

TEST_F(RectangularDropShadowTest, StartsWithItsDefaultsTakesNoMouseAndKeepsItsOwnOpacityAtOne) {
    auto s = make<RectangularDropShadow>();
    EXPECT_DOUBLE_EQ(s->get_alpha(), 0.4);
    EXPECT_EQ(s->get_angle(), 45);
    EXPECT_EQ(s->get_color(), 0x000000);
    EXPECT_EQ(s->get_distance(), 4);
    EXPECT_EQ(s->get_tlRadius(), 0);
    EXPECT_EQ(s->get_trRadius(), 0);
    EXPECT_EQ(s->get_blRadius(), 0);
    EXPECT_EQ(s->get_brRadius(), 0);
    EXPECT_EQ(s->get_blurX(), 4);
    EXPECT_EQ(s->get_blurY(), 4);
    EXPECT_FALSE(s->get_mouseEnabled());
    EXPECT_FALSE(s->get_mouseChildren());
    EXPECT_EQ(s->shadow, nullptr);

    // alpha is the shadow's opacity, by type and by name; the display object stays opaque.
    s->set_alpha(0.2);
    EXPECT_DOUBLE_EQ(s->get_alpha(), 0.2);
    EXPECT_DOUBLE_EQ(s->DisplayObject::get_alpha(), 1);
    s->setField("alpha", Dynamic(0.7));
    EXPECT_DOUBLE_EQ(s->get_alpha(), 0.7);
    EXPECT_DOUBLE_EQ(s->getField("alpha").toNumber(), 0.7);
    EXPECT_DOUBLE_EQ(s->DisplayObject::get_alpha(), 1);
    IVisualElement* element = s.get();
    element->set_alpha(0.3);
    EXPECT_DOUBLE_EQ(s->get_alpha(), 0.3);
    EXPECT_DOUBLE_EQ(s->DisplayObject::get_alpha(), 1);

    // Every parameter by name goes through its setter.
    s->setField("blurY", Dynamic(9.0));
    EXPECT_EQ(s->get_blurY(), 9);
    s->setField("color", Dynamic(0x123456));
    EXPECT_EQ(s->get_color(), 0x123456);
    EXPECT_TRUE(s->getField("shadowChanged").toBool());
}

TEST_F(RectangularDropShadowTest, TheSampleIsPaddedByTheFiltersSpreadAndOneStripIsCutPerSide) {
    // The sample: the larger radii and three times the distance (at least 2), padded by the
    // filter's spread on each side; the cached shadow adds the spread once more around it.
    struct Case {
        const char* name;
        double distance, tl, tr, bl, br;
        double coreW, coreH;
    };
    const Case cases[] = {
        {"defaults", 4, 0, 0, 0, 0, 12, 12},
        {"distance 1 counts as 2", 1, 0, 0, 0, 0, 6, 6},
        {"a negative distance by its size", -4, 0, 0, 0, 0, 12, 12},
        {"radii widen the sample", 3, 5, 7, 2, 4, 5 + 9 + 7, 7 + 9 + 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = placed(0, 0, 100, 80);
        // Any change builds the bitmaps; the distance is set even when it stays at 4.
        s->set_distance(c.distance + 1);
        s->set_distance(c.distance);
        s->set_tlRadius(c.tl);
        s->set_trRadius(c.tr);
        s->set_blRadius(c.bl);
        s->set_brRadius(c.br);
        settleLayout();
        EXPECT_FALSE(s->getField("shadowChanged").toBool());
        ASSERT_NE(s->shadow, nullptr);
        BitmapFilter::Extent e = spreadOf(s.get());
        double sampleW = c.coreW + e.left + e.right, sampleH = c.coreH + e.top + e.bottom;
        EXPECT_EQ(s->shadow->get_width(), sampleW + e.left + e.right);
        EXPECT_EQ(s->shadow->get_height(), sampleH + e.top + e.bottom);
        ASSERT_NE(s->leftShadow, nullptr);
        ASSERT_NE(s->rightShadow, nullptr);
        ASSERT_NE(s->topShadow, nullptr);
        ASSERT_NE(s->bottomShadow, nullptr);
        EXPECT_EQ(s->leftShadow->get_width(), e.left);
        EXPECT_EQ(s->leftShadow->get_height(), 1);
        EXPECT_EQ(s->rightShadow->get_width(), e.right);
        EXPECT_EQ(s->rightShadow->get_height(), 1);
        EXPECT_EQ(s->topShadow->get_width(), 1);
        EXPECT_EQ(s->topShadow->get_height(), e.top);
        EXPECT_EQ(s->bottomShadow->get_width(), 1);
        EXPECT_EQ(s->bottomShadow->get_height(), e.bottom);
        // Knockout: the sample's whole box is clear, its rounded corners' pixels too; the
        // spread around it is shadow.
        int l = e.left, t = e.top, sw = int(sampleW), sh = int(sampleH);
        for (auto [x, y] : {std::pair{l, t}, {l + sw - 1, t}, {l, t + sh - 1}, {l + sw - 1, t + sh - 1},
                            {l + sw / 2, t + sh / 2}})
            EXPECT_EQ(s->shadow->getPixel32(x, y) >> 24, 0u) << x << "," << y;
        EXPECT_GT(s->shadow->getPixel32(l - 1, t + sh / 2) >> 24, 0u);
        EXPECT_GT(s->shadow->getPixel32(l + sw / 2, t - 1) >> 24, 0u);
        EXPECT_GT(s->bottomShadow->getPixel32(0, 1) >> 24, 0u);
        EXPECT_GT(s->rightShadow->getPixel32(1, 0) >> 24, 0u);
        stage()->removeChild(s.get());
    }
}

TEST_F(RectangularDropShadowTest, AShadowWhoseParametersNeverChangedPaintsNothing) {
    auto s = placed(10, 10, 100, 100);
    settleLayout();
    EXPECT_FALSE(s->getField("shadowChanged").toBool());
    EXPECT_EQ(s->shadow, nullptr);
    EXPECT_TRUE(s->get_graphics()->commandList().empty());
    // A parameter set to its own value is no change either.
    s->set_angle(45);
    settleLayout();
    EXPECT_EQ(s->shadow, nullptr);
    s->set_angle(90);
    settleLayout();
    EXPECT_NE(s->shadow, nullptr);
    EXPECT_EQ(bitmapFills(s.get()).size(), 8u);
}

TEST_F(RectangularDropShadowTest, ARepaintIsEightFillsAndAResizeKeepsTheBitmaps) {
    auto s = placed(10, 10, 100, 100);
    s->set_angle(90);
    settleLayout();
    std::vector<const GraphicsFill*> fills = bitmapFills(s.get());
    ASSERT_EQ(fills.size(), 8u);
    EXPECT_EQ(fillCount(s.get()), 8u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(fills[i]->bitmap.get(), s->shadow.get()) << i;
    EXPECT_EQ(fills[4]->bitmap.get(), s->leftShadow.get());
    EXPECT_EQ(fills[5]->bitmap.get(), s->rightShadow.get());
    EXPECT_EQ(fills[6]->bitmap.get(), s->topShadow.get());
    EXPECT_EQ(fills[7]->bitmap.get(), s->bottomShadow.get());
    for (const GraphicsFill* f : fills) EXPECT_FALSE(f->repeat);

    BitmapData* shadow = s->shadow.get();
    BitmapData* left = s->leftShadow.get();
    BitmapData* bottom = s->bottomShadow.get();
    s->set_width(400);
    s->set_height(300);
    settleLayout();
    EXPECT_EQ(s->shadow.get(), shadow);
    EXPECT_EQ(s->leftShadow.get(), left);
    EXPECT_EQ(s->bottomShadow.get(), bottom);
    EXPECT_EQ(bitmapFills(s.get()).size(), 8u);
    // The bottom strip now runs along the longer edge: the last rectangle reaches near x = 400.
    const GraphicsCommandList& list = s->get_graphics()->commandList();
    const GraphicsCommand* lastRect = nullptr;
    for (const GraphicsCommand& c : list.commands)
        if (c.op == GraphicsCommand::Rect) lastRect = &c;
    ASSERT_NE(lastRect, nullptr);
    EXPECT_EQ(lastRect->v[1], 300);                  // y of the bottom edge
    EXPECT_GT(lastRect->v[0] + lastRect->v[2], 390);  // its right end
    EXPECT_EQ(lastRect->v[3], s->bottomShadow->get_height());

    // Code that calls drawShadow adds a second shadow until the next pass clears it.
    s->drawShadow(0, 0, 50, 50);
    EXPECT_EQ(bitmapFills(s.get()).size(), 16u);
    s->invalidateDisplayList();
    settleLayout();
    EXPECT_EQ(bitmapFills(s.get()).size(), 8u);
}

TEST_F(RectangularDropShadowTest, OnlyAChangedParameterRebuildsOrRepaints) {
    auto s = placed(0, 0, 60, 40);
    s->set_blurX(6);
    settleLayout();
    BitmapData* before = s->shadow.get();
    ASSERT_NE(before, nullptr);

    s->set_blurX(6);
    s->set_alpha(0.4);
    s->set_color(0);
    EXPECT_FALSE(s->getField("shadowChanged").toBool());
    EXPECT_FALSE(s->getField("invalidateDisplayListFlag").toBool());

    s->set_alpha(0.8);
    EXPECT_TRUE(s->getField("shadowChanged").toBool());
    EXPECT_TRUE(s->getField("invalidateDisplayListFlag").toBool());
    settleLayout();
    EXPECT_FALSE(s->getField("shadowChanged").toBool());
    EXPECT_NE(s->shadow.get(), before);
    EXPECT_DOUBLE_EQ(s->DisplayObject::get_alpha(), 1);
}

TEST_F(RectangularDropShadowTest, WithoutSpreadNoStripIsCutAndNothingIsPainted) {
    auto s = placed(0, 0, 80, 80);
    s->set_blurX(0);
    s->set_blurY(0);
    s->set_distance(0);
    settleLayout();
    EXPECT_NE(s->shadow, nullptr);
    EXPECT_EQ(s->leftShadow, nullptr);
    EXPECT_EQ(s->rightShadow, nullptr);
    EXPECT_EQ(s->topShadow, nullptr);
    EXPECT_EQ(s->bottomShadow, nullptr);
    EXPECT_TRUE(s->get_graphics()->commandList().empty());

    // An offset down alone spreads only downwards: the bottom edge and its two corners.
    s->set_distance(6);
    s->set_angle(90);
    settleLayout();
    EXPECT_EQ(s->leftShadow, nullptr);
    EXPECT_EQ(s->rightShadow, nullptr);
    EXPECT_EQ(s->topShadow, nullptr);
    ASSERT_NE(s->bottomShadow, nullptr);
    EXPECT_EQ(s->bottomShadow->get_height(), 6);
    std::vector<const GraphicsFill*> fills = bitmapFills(s.get());
    ASSERT_EQ(fills.size(), 3u);
    EXPECT_EQ(fills[0]->bitmap.get(), s->shadow.get());
    EXPECT_EQ(fills[1]->bitmap.get(), s->shadow.get());
    EXPECT_EQ(fills[2]->bitmap.get(), s->bottomShadow.get());
}

TEST_F(RectangularDropShadowTest, BadParametersThrowNothingAndKeepTheLastGoodBitmaps) {
    // Radii pair up in the sample's size (the larger of two counts), so each case sets two.
    struct Case {
        const char* name;
        const char *property, *other;
        double value;
        bool rebuilds;
    };
    const Case cases[] = {
        {"radii far below zero", "tlRadius", "blRadius", -100, false},
        {"radius NaN", "brRadius", "blRadius", NAN, false},
        {"radius beyond any bitmap", "trRadius", "tlRadius", 1e9, false},
        {"distance NaN", "distance", "distance", NAN, false},
        {"sub-pixel sample", "trRadius", "brRadius", -11.5, false},
        {"blur far beyond the kit's limit", "blurX", "blurY", 1e6, true},
        {"blur NaN", "blurY", "blurX", NAN, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = placed(20, 20, 100, 100);
        s->set_angle(90);
        settleLayout();
        ASSERT_NE(s->shadow, nullptr);
        BitmapData* before = s->shadow.get();
        BitmapData* beforeLeft = s->leftShadow.get();

        EXPECT_NO_THROW({
            s->setField(c.property, Dynamic(c.value));
            s->setField(c.other, Dynamic(c.value));
            settleLayout();
            paintUiStage();
        });
        if (c.rebuilds) {
            EXPECT_NE(s->shadow.get(), before);
            EXPECT_LE(s->shadow->get_width(), 2 * 1000);
        } else {
            EXPECT_EQ(s->shadow.get(), before);
            EXPECT_EQ(s->leftShadow.get(), beforeLeft);
        }
        EXPECT_FALSE(bitmapFills(s.get()).empty());
        stage()->removeChild(s.get());
    }
}

// The cached bitmap pixel (unpremultiplied ARGB) as it shows over the white stage.
Rgb overWhite(uint32_t argb) {
    double a = (argb >> 24) / 255.0;
    auto one = [&](int c) { return int(std::lround(c * a + 255 * (1 - a))); };
    return {one((argb >> 16) & 0xFF), one((argb >> 8) & 0xFF), one(argb & 0xFF)};
}

TEST_F(RectangularDropShadowTest, TheOffsetWidensTheSpreadOnTheSideTheAnglePointsTo) {
    struct Case {
        double angle;
        bool widerRight, widerLeft, widerBelow, widerAbove;
    };
    const Case cases[] = {
        {0, true, false, false, false},
        {90, false, false, true, false},
        {180, false, true, false, false},
        {270, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        auto s = placed(0, 0, 100, 100);
        s->set_distance(8);
        s->set_angle(c.angle);
        settleLayout();
        ASSERT_TRUE(s->leftShadow && s->rightShadow && s->topShadow && s->bottomShadow);
        int l = s->leftShadow->get_width(), r = s->rightShadow->get_width();
        int t = s->topShadow->get_height(), b = s->bottomShadow->get_height();
        EXPECT_EQ(r > l, c.widerRight);
        EXPECT_EQ(l > r, c.widerLeft);
        EXPECT_EQ(b > t, c.widerBelow);
        EXPECT_EQ(t > b, c.widerAbove);
        stage()->removeChild(s.get());
    }
}

TEST_F(RectangularDropShadowTest, PicturesShowTheCachedShadowAroundTheBoxNeverInside) {
    Stage* st = stage();
    auto s = placed(100, 100, 200, 100);
    s->set_angle(90);
    s->set_distance(8);
    s->set_alpha(0.6);
    s->set_tlRadius(6);
    s->set_trRadius(6);
    s->set_blRadius(6);
    s->set_brRadius(6);
    paintUiStage();
    savePicture(st, "rectangular-drop-shadow-down");
    ASSERT_TRUE(s->leftShadow && s->rightShadow && s->topShadow && s->bottomShadow);
    int L = s->leftShadow->get_width(), T = s->topShadow->get_height();

    // Each edge shows its strip stretched along the whole edge; the corners show the cached
    // bitmap 1:1 with its corner on the box's corner, around the box only. Below, the kit's
    // shadow is faint: only its offset, barely tinted.
    struct Probe {
        const char* where;
        int x, y;
        uint32_t want;
        bool visible;
    };
    int sw = s->shadow->get_width(), sh = s->shadow->get_height();
    int R = s->rightShadow->get_width(), B = s->bottomShadow->get_height();
    const Probe probes[] = {
        {"above", 200, 99, s->topShadow->getPixel32(0, T - 1), true},
        {"above, near the left end", 125, 98, s->topShadow->getPixel32(0, T - 2), true},
        {"below", 200, 201, s->bottomShadow->getPixel32(0, 1), false},
        {"left", 98, 150, s->leftShadow->getPixel32(L - 2, 0), true},
        {"right", 301, 150, s->rightShadow->getPixel32(1, 0), true},
        {"top-left corner", 98, 104, s->shadow->getPixel32(L - 2, T + 4), true},
        {"bottom-right corner", 301, 195, s->shadow->getPixel32(sw - R + 1, sh - B - 5), true},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.where);
        Rgb got = pixelAt(st, p.x, p.y);
        EXPECT_TRUE(near(got, overWhite(p.want)));
        EXPECT_EQ(got.r, got.g);  // black shadow: greys
        EXPECT_EQ(got.g, got.b);
        if (p.visible) {
            EXPECT_LT(got.r, 250);
        }
    }
    EXPECT_TRUE(near(pixelAt(st, 200, 150), rgb(0xFFFFFF), 0));  // the interior stays unpainted
    EXPECT_TRUE(near(pixelAt(st, 112, 112), rgb(0xFFFFFF), 0));
    for (auto [x, y] : {std::pair{100, 100}, {299, 100}, {100, 199}, {299, 199}})  // the box's corners
        EXPECT_TRUE(near(pixelAt(st, x, y), rgb(0xFFFFFF), 0)) << x << "," << y;
    EXPECT_TRUE(near(pixelAt(st, 200, 240), rgb(0xFFFFFF), 0));  // beyond the spread
    EXPECT_TRUE(near(pixelAt(st, 60, 150), rgb(0xFFFFFF), 0));

    // Coloured, and the same bitmaps follow a resize: the shadow moves with the bottom edge.
    s->set_color(0xCC0000);
    s->set_height(150);
    paintUiStage();
    savePicture(st, "rectangular-drop-shadow-red");
    Rgb red = pixelAt(st, 200, 99);
    EXPECT_TRUE(near(red, overWhite(s->topShadow->getPixel32(0, T - 1))));
    EXPECT_GT(red.r, red.g + 10);
    EXPECT_EQ(red.g, red.b);
    EXPECT_TRUE(near(pixelAt(st, 301, 240), overWhite(s->rightShadow->getPixel32(1, 0))));
    EXPECT_TRUE(near(pixelAt(st, 200, 240), rgb(0xFFFFFF), 0));  // now inside the taller box
}

}  // namespace
