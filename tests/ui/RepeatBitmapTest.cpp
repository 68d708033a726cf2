/*
 * Checks how RepeatBitmap tiles a bitmap over its size and when it repaints. Setters mark the
 * object as pending through invalidateFlag and event listeners; the painting then happens in
 * validateNow or in the next stage frame. One test draws the result into a bitmap and probes
 * single pixels, the others watch sizes, flags and the graphics.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cmath>
#include "UiTestStage.h"
#include "kit/display/DisplayRenderer.h"
#include "runtime/ClassBuilder.h"
#include "ui/display/RepeatBitmap.h"

namespace {
// A 10 x 10 tile: red top-left quadrant, blue elsewhere.
Ref<BitmapData> tile() {
    // Colours are 0xAARRGGBB, so the tile starts as opaque blue.
    auto b = make<BitmapData>(10, 10, true, 0xFF0000FF);
    b->fillRect(0, 0, 5, 5, 0xFFFF0000);
    return b;
}
}  // namespace

class RepeatBitmapTest : public ::testing::Test {
protected:
    void SetUp() override { clearUiTestStage(); }
    void TearDown() override { clearUiTestStage(); }
};

TEST_F(RepeatBitmapTest, TilesFromTheOriginAndCutsAtTheEdges) {
    auto r = make<RepeatBitmap>(tile().get());
    r->set_width(25);
    r->set_height(15);
    r->validateNow();
    const auto& list = r->get_graphics()->commandList();
    ASSERT_EQ(list.fills.size(), 1u);
    // A single repeating fill covers the whole area. Smoothing is off, so tile edges stay sharp
    // and the probes can compare exact colours.
    EXPECT_TRUE(list.fills[0].repeat);
    EXPECT_FALSE(list.fills[0].smooth);
    // White and larger than the 25 x 15 shape, so paint outside its edges would show.
    auto bmp = make<BitmapData>(30, 20, true, 0xFFFFFFFF);
    bmp->draw(r.get());
    String dir = String(ORVANA_BINARY_DIR) + "/test-output";
    mkdir(dir.c_str(), 0755);
    EXPECT_TRUE(DisplayRenderer::savePng(bmp.get(), dir + "/repeat-25x15.png"));
    struct Probe {
        int x, y;
        uint32_t colour;
    };
    // Inside the shape, the position modulo 10 picks the tile's pixel: (22, 12) is tile pixel (2,
    // 2), red, and (12, 7) is (2, 7), blue. (25, 2) and (2, 15) are just past the edges and stay
    // white.
    for (Probe p : {Probe{0, 0, 0xFFFF0000}, Probe{7, 2, 0xFF0000FF}, Probe{12, 2, 0xFFFF0000},
                    Probe{22, 12, 0xFFFF0000}, Probe{24, 14, 0xFFFF0000}, Probe{12, 7, 0xFF0000FF},
                    Probe{25, 2, 0xFFFFFFFF}, Probe{2, 15, 0xFFFFFFFF}})
        EXPECT_EQ(bmp->getPixel32(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST_F(RepeatBitmapTest, SizesAndBitmapChanges) {
    auto r = make<RepeatBitmap>();
    EXPECT_EQ(r->get_width(), 0);
    // The height is NaN before the first bitmap, but 0 once a bitmap has been set and taken away,
    // as the end of this test shows.
    EXPECT_TRUE(std::isnan(r->get_height()));
    Ref<BitmapData> t = tile();
    r->set_bitmapData(t.get());
    EXPECT_EQ(r->get_width(), 10);
    EXPECT_EQ(r->get_height(), 10);
    r->validateNow();
    r->set_bitmapData(t.get());  // the same object schedules nothing
    EXPECT_FALSE(r->getField("invalidateFlag").toBool());
    r->set_width(40);
    // The explicit width of 40 survives the new bitmap, while the height was never set and follows
    // it to 7.
    r->set_bitmapData(make<BitmapData>(6, 7).get());
    EXPECT_EQ(r->get_width(), 40);
    EXPECT_EQ(r->get_height(), 7);
    r->validateNow();
    r->set_width(NAN);  // implicit again at once
    EXPECT_EQ(r->get_width(), 6);
    EXPECT_TRUE(r->getField("invalidateFlag").toBool());
    EXPECT_TRUE(r->hasEventListener(Event::ENTER_FRAME));
    r->validateNow();
    EXPECT_FALSE(r->hasEventListener(Event::ENTER_FRAME));
    EXPECT_FALSE(r->get_graphics()->isEmpty());
    // Taking the bitmap away clears the graphics at once, without validateNow.
    r->set_bitmapData(nullptr);
    EXPECT_TRUE(r->get_graphics()->isEmpty());
    EXPECT_EQ(r->get_width(), 0);
    EXPECT_EQ(r->get_height(), 0);
    r->validateNow();  // nothing pending: nothing happens
    EXPECT_TRUE(r->get_graphics()->isEmpty());
}

TEST_F(RepeatBitmapTest, OnStageItPaintsAtTheRenderOfTheFrame) {
    Stage* stage = uiTestStage();
    auto r = make<RepeatBitmap>();
    stage->addChild(r.get());
    r->set_bitmapData(tile().get());
    EXPECT_TRUE(r->hasEventListener(Event::RENDER));
    stage->frame();
    EXPECT_FALSE(r->getField("invalidateFlag").toBool());
    EXPECT_FALSE(r->get_graphics()->isEmpty());
}

TEST_F(RepeatBitmapTest, ByNameAWrongArgumentCountsAsNull) {
    ClassInfo* c = ClassRegistry::find("org.zavevuzo.kivDisplay.RepeatBitmap");
    ASSERT_NE(c, nullptr);
    // Neither argument has the right type: the bitmap counts as null, and the target falls back to
    // the object's own graphics.
    Ref<Object> o = c->create({Dynamic("not a bitmap"), Dynamic(42)});
    auto* r = dynamic_cast<RepeatBitmap*>(o.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->get_bitmapData(), nullptr);
    EXPECT_EQ(r->target.get(), r->get_graphics());
    o->setField("bitmapData", Dynamic(tile()));
    EXPECT_EQ(o->getField("width").toNumber(), 10);
}
