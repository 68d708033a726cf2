/*
 * Paints small display trees into a Stage and compares single pixels with colours worked out by
 * hand. Each test builds its tree, adds it to the stage and calls paint(true) before reading,
 * because the pixel helper looks straight into the stage's buffer. Comparisons go through near,
 * with a tolerance of 0 where a colour must be exact and a few steps where blending or blur
 * rounds. Some tests also save the picture as a PNG to look at; the pixel checks do not depend on
 * that file.
 */
#include <gtest/gtest.h>
#include "DrawTestUtil.h"
#include "kit/display/Bitmap.h"
#include "kit/display/DisplayRenderer.h"
#include "kit/filters/DropShadowFilter.h"
#include "kit/geom/Matrix.h"
#include "kit/display/Shape.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "runtime/Containers.h"

using drawtest::near;

namespace {

// Rows lie one after another without padding, so on an 80 pixel wide stage (20, 20) is entry 20 *
// 80 + 20 = 1620. The coordinates are not checked and must lie on the stage.
uint32_t stagePixel(Stage* s, int x, int y) {
    uint32_t p = s->pixels()[size_t(y) * size_t(s->get_stageWidth()) + size_t(x)];
    return p;  // the stage is opaque: premultiplied equals plain
}

String out(const char* name) { return drawtest::pngPath(name); }

}  // namespace

TEST(DisplayRenderer, StageDrawsShapesWithAlphaMultipliedDownTheTree) {
    Ref<Stage> stage = make<Stage>(80, 60, 0xFFFFFF);
    Ref<Sprite> parent = make<Sprite>();
    parent->set_alpha(0.5);
    Ref<Shape> box = make<Shape>();
    box->get_graphics()->beginFill(0x1790FF);
    box->get_graphics()->drawRect(10, 10, 40, 20);
    // Half of a half leaves a quarter of the fill. Over white, red becomes 255 - (255 - 23) / 4 =
    // 197 = 0xC5 and green 255 - (255 - 144) / 4, about 227 = 0xE3, while blue stays 0xFF.
    box->set_alpha(0.5);
    parent->addChild(box.get());
    Ref<Shape> solid = make<Shape>();
    solid->get_graphics()->beginFill(0x000000);
    solid->get_graphics()->drawRect(0, 0, 5, 5);
    // The solid box hangs directly on the stage, so the parent's alpha must not reach it. It
    // covers columns 60 to 64: (62, 2) is pure black and (55, 2) is still background.
    solid->set_x(60);
    stage->addChild(parent.get());
    stage->addChild(solid.get());
    ASSERT_TRUE(stage->paint(true));
    ASSERT_TRUE(DisplayRenderer::saveStagePng(stage.get(), out("stage-alpha")));
    // 0x1790FF at a quarter over white.
    EXPECT_TRUE(near(stagePixel(stage.get(), 20, 20), 0xFFC5E3FF, 3)) << std::hex << stagePixel(stage.get(), 20, 20);
    EXPECT_TRUE(near(stagePixel(stage.get(), 62, 2), 0xFF000000, 0));
    EXPECT_TRUE(near(stagePixel(stage.get(), 55, 2), 0xFFFFFFFF, 0));
    // Nothing changed since: no repaint.
    EXPECT_FALSE(stage->paint(false));
}

TEST(DisplayRenderer, ScrollRectClipsAndOffsets) {
    Ref<Stage> stage = make<Stage>(50, 50, 0xFFFFFF);
    Ref<Sprite> view = make<Sprite>();
    view->get_graphics()->beginFill(0xFF0000);
    view->get_graphics()->drawRect(0, 0, 40, 40);
    view->get_graphics()->beginFill(0x0000FF);
    // The blue square starts exactly at the corner of the scroll rectangle below. If the content
    // were clipped but not shifted, the view's origin would show red instead of blue.
    view->get_graphics()->drawRect(20, 20, 20, 20);
    view->set_x(5);
    view->set_y(5);
    // The 10 x 10 window appears at the view's position (5, 5), so it fills stage pixels 5 to 14
    // both ways. Pixel 15 is the first one cut off, although the drawing itself goes on to 40.
    Ref<Rectangle> r = make<Rectangle>(20, 20, 10, 10);
    view->set_scrollRect(r.get());
    stage->addChild(view.get());
    stage->paint(true);
    EXPECT_TRUE(near(stagePixel(stage.get(), 5, 5), 0xFF0000FF, 0));   // content (20,20) shown at the origin
    EXPECT_TRUE(near(stagePixel(stage.get(), 14, 14), 0xFF0000FF, 0));
    EXPECT_TRUE(near(stagePixel(stage.get(), 15, 15), 0xFFFFFFFF, 0));  // clipped
    EXPECT_TRUE(near(stagePixel(stage.get(), 4, 4), 0xFFFFFFFF, 0));
}

TEST(DisplayRenderer, NineSliceGridKeepsCornersUnscaled) {
    // A 36 x 36 picture: red 12-pixel corners, green edges, blue centre.
    Ref<BitmapData> pic = make<BitmapData>(36, 36, true, 0xFF0000FF);
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 36; ++x) {
            // Columns and rows 0 to 11 and 24 to 35 are borders. A pixel in two borders belongs to
            // a corner, one in a single border to an edge, and the rest keeps the blue it was
            // created with.
            bool edgeX = x < 12 || x >= 24, edgeY = y < 12 || y >= 24;
            if (edgeX && edgeY) pic->setPixel32(x, y, 0xFFFF0000);
            else if (edgeX || edgeY) pic->setPixel32(x, y, 0xFF00FF00);
        }
    Ref<Stage> stage = make<Stage>(400, 274, 0xFFFFFF);
    Ref<Sprite> s = make<Sprite>();
    s->get_graphics()->beginBitmapFill(pic.get(), nullptr, false, false);
    s->get_graphics()->drawRect(0, 0, 36, 36);
    Ref<Rectangle> grid = make<Rectangle>(12, 12, 12, 12);
    s->set_scale9Grid(grid.get());
    // The size is set after drawing because the setters work out a scale from the current size,
    // here 36 to 400 and 36 to 274.
    s->set_width(400);
    s->set_height(274);
    stage->addChild(s.get());
    stage->paint(true);
    DisplayRenderer::saveStagePng(stage.get(), out("stage-scale9"));
    // The points sit on both sides of the seams. The 12 pixel corners keep their size, so the
    // right ones start at 400 - 12 = 388 and the bottom ones at 274 - 12 = 262; columns 12 to 387
    // and rows 12 to 261 are stretched. With a tolerance of 0, no colour may bleed over a seam.
    struct { int x, y; uint32_t c; } cases[] = {
        {0, 0, 0xFFFF0000},     {11, 11, 0xFFFF0000}, {12, 5, 0xFF00FF00},   {5, 12, 0xFF00FF00},
        {388, 0, 0xFFFF0000},   {387, 5, 0xFF00FF00}, {399, 273, 0xFFFF0000}, {388, 262, 0xFFFF0000},
        {387, 270, 0xFF00FF00}, {200, 137, 0xFF0000FF}, {0, 262, 0xFFFF0000}, {0, 261, 0xFF00FF00}};
    for (auto& k : cases) EXPECT_TRUE(near(stagePixel(stage.get(), k.x, k.y), k.c, 0)) << k.x << "," << k.y << " " << std::hex << stagePixel(stage.get(), k.x, k.y);
}

TEST(DisplayRenderer, DropShadowLiesOnTheSideOfTheAngleAndFades) {
    Ref<Stage> stage = make<Stage>(80, 80, 0xFFFFFF);
    Ref<Shape> sq = make<Shape>();
    sq->get_graphics()->beginFill(0x000000);
    sq->get_graphics()->drawRect(20, 20, 30, 30);
    // Angle 0: the silhouette moves right; full strength makes the offset copy opaque.
    Ref<Array> filters = Array::of({Dynamic(make<DropShadowFilter>(6, 0, 0xFF0000, 1, 4, 4, 255, 1))});
    sq->set_filters(filters.get());
    stage->addChild(sq.get());
    stage->paint(true);
    DisplayRenderer::saveStagePng(stage.get(), out("stage-dropshadow"));
    // The square covers columns 20 to 49 and its shadow, moved by 6, columns 26 to 55 before
    // blurring. Column 52 is therefore shadow without the square on top, and column 17 lies left
    // of both.
    uint32_t right = stagePixel(stage.get(), 52, 35), left = stagePixel(stage.get(), 17, 35);
    uint32_t far = stagePixel(stage.get(), 70, 35);
    // Red shadow to the right, next to nothing on the left, and gone far away.
    EXPECT_LT(right & 0xFF, 0x80u) << std::hex << right;
    // Red over white keeps the red channel high and pulls blue down, so the blue byte tells how
    // much white still comes through: low means dense shadow.
    EXPECT_GT((right >> 16) & 0xFF, 0xC0u) << std::hex << right;
    EXPECT_GT(left & 0xFF, right & 0xFF) << std::hex << left;
    EXPECT_TRUE(near(far, 0xFFFFFFFF, 2)) << std::hex << far;
    // Fading: the halo gets lighter going outwards.
    uint32_t near1 = stagePixel(stage.get(), 57, 35), near2 = stagePixel(stage.get(), 60, 35);
    // Both columns lie beyond the unblurred shadow, which ends at 55. Equal values pass too, so
    // the check only rules out a halo that gets denser outwards.
    EXPECT_LE(near1 & 0xFF, near2 & 0xFF);
    EXPECT_TRUE(near(stagePixel(stage.get(), 35, 35), 0xFF000000, 0));  // the object over its shadow
}
