/*
 * Checks how Scale9GridBitmap cuts a bitmap along a grid into up to nine rectangles, keeping
 * corners at their size while edges and centre stretch. Setters only mark it as pending;
 * validateNow or a stage frame then paints. Most tests read the rectangles back from the graphics
 * commands through cells(), and two also draw the result and probe its pixels. Each kind of cell
 * in the test bitmap has its own colour, so a probe tells which part of the source was painted
 * there.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include "UiTestStage.h"
#include "kit/display/DisplayRenderer.h"
#include "runtime/ClassBuilder.h"
#include "ui/display/Scale9GridBitmap.h"

namespace {
const uint32_t kCorner = 0xFFFF0000, kHEdge = 0xFF00FF00, kVEdge = 0xFF0000FF, kCentre = 0xFF000000;

// A 36 x 36 bitmap whose nine 12 x 12 cells tell apart corners, edges and centre.
Ref<BitmapData> ninePatch() {
    auto b = make<BitmapData>(36, 36, true, kCentre);
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 36; ++x) {
            // The middle third is 12 to 23 on each axis. A pixel in the middle on both keeps the
            // centre colour the bitmap was filled with.
            bool midX = x >= 12 && x < 24, midY = y >= 12 && y < 24;
            if (!midX && !midY) b->setPixel32(x, y, kCorner);
            else if (midX && !midY) b->setPixel32(x, y, kHEdge);
            else if (!midX && midY) b->setPixel32(x, y, kVEdge);
        }
    return b;
}

struct Cell {
    double x, y, w, h;
    // Compared exactly; the sizes in these tests are chosen to give whole numbers.
    bool operator==(const Cell& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};
// Lets a failed comparison print readable cells. It must stay in Cell's namespace, where the test
// library's printer finds it.
std::ostream& operator<<(std::ostream& os, const Cell& c) {
    return os << "(" << c.x << "," << c.y << "," << c.w << "," << c.h << ")";
}

// The rectangles the shape's graphics hold, in drawing order.
std::vector<Cell> cells(Shape* s) {
    std::vector<Cell> out;
    // Fill and other commands are skipped, so the result shows the geometry only. A Rect command
    // holds x, y, width and height in v[0] to v[3].
    for (const auto& c : s->get_graphics()->commandList().commands)
        if (c.op == GraphicsCommand::Rect) out.push_back({c.v[0], c.v[1], c.v[2], c.v[3]});
    return out;
}

Ref<BitmapData> scale9GridBitmapPicture(DisplayObject* o, int w, int h, const String& name) {
    // Starts white, a colour the nine-cell bitmap does not use, so an unpainted gap would fail a
    // probe.
    auto bmp = make<BitmapData>(w, h, true, 0xFFFFFFFF);
    bmp->draw(o);
    String dir = String(ORVANA_BINARY_DIR) + "/test-output";
    mkdir(dir.c_str(), 0755);
    EXPECT_TRUE(DisplayRenderer::savePng(bmp.get(), dir + "/" + name + ".png"));
    return bmp;
}
}  // namespace

class Scale9GridBitmapTest : public ::testing::Test {
protected:
    void SetUp() override { clearUiTestStage(); }
    void TearDown() override { clearUiTestStage(); }
};

TEST_F(Scale9GridBitmapTest, CornersKeepTheirSizeAndTheCentreStretches) {
    auto s = make<Scale9GridBitmap>(ninePatch().get());
    s->set_scale9Grid(make<Rectangle>(12, 12, 12, 12).get());
    s->set_width(400);
    s->set_height(274);
    s->validateNow();
    // Row by row: the middle column is 400 - 12 - 12 = 376 wide and the middle row 274 - 12 - 12 =
    // 250 high, so the last column starts at 388 and the last row at 262.
    std::vector<Cell> expected = {{0, 0, 12, 12},   {12, 0, 376, 12},   {388, 0, 12, 12},
                                  {0, 12, 12, 250}, {12, 12, 376, 250}, {388, 12, 12, 250},
                                  {0, 262, 12, 12}, {12, 262, 376, 12}, {388, 262, 12, 12}};
    EXPECT_EQ(cells(s.get()), expected);
    Ref<BitmapData> p = scale9GridBitmapPicture(s.get(), 400, 274, "scale9-400x274");
    struct Probe {
        int x, y;
        uint32_t colour;
    };
    // Many probes sit on the two sides of a cell border, such as x 387 and 388 or y 261 and 262,
    // where a cut one pixel off would show.
    for (Probe k : {Probe{0, 0, kCorner}, Probe{11, 11, kCorner}, Probe{12, 0, kHEdge}, Probe{387, 11, kHEdge},
                    Probe{388, 0, kCorner}, Probe{399, 273, kCorner}, Probe{0, 262, kCorner},
                    Probe{0, 261, kVEdge}, Probe{399, 150, kVEdge}, Probe{200, 137, kCentre},
                    Probe{12, 12, kCentre}, Probe{387, 261, kCentre}})
        EXPECT_EQ(p->getPixel32(k.x, k.y), k.colour) << k.x << "," << k.y;
}

TEST_F(Scale9GridBitmapTest, BordersThatDoNotFitShareTheWidth) {
    auto s = make<Scale9GridBitmap>(ninePatch().get());
    s->set_scale9Grid(make<Rectangle>(12, 12, 12, 12).get());
    // Narrower than the two 12 wide borders together. They shrink to 10 each and nothing is left
    // for the middle column, so six rectangles remain instead of nine.
    s->set_width(20);
    s->set_height(36);
    s->validateNow();
    std::vector<Cell> expected = {{0, 0, 10, 12},  {10, 0, 10, 12},  {0, 12, 10, 12},
                                  {10, 12, 10, 12}, {0, 24, 10, 12}, {10, 24, 10, 12}};
    EXPECT_EQ(cells(s.get()), expected);
    Ref<BitmapData> p = scale9GridBitmapPicture(s.get(), 20, 36, "scale9-20x36");
    // Pixels 9 and 10 lie on either side of the seam and both must be corner colour: the middle
    // column leaves no trace.
    EXPECT_EQ(p->getPixel32(9, 0), kCorner);
    EXPECT_EQ(p->getPixel32(10, 0), kCorner);
    EXPECT_EQ(p->getPixel32(5, 18), kVEdge);
}

TEST_F(Scale9GridBitmapTest, SettersInOneFrameGiveOnePaint) {
    Stage* stage = uiTestStage();
    auto s = make<Scale9GridBitmap>();
    stage->addChild(s.get());
    s->set_bitmapData(ninePatch().get());
    s->set_scale9Grid(make<Rectangle>(12, 12, 12, 12).get());
    s->set_width(100);
    s->set_height(50);
    s->set_smoothing(true);
    // The sixth setter in a row; all of them together must lead to the one paint in the frame
    // below.
    s->set_offsetPoint(make<Point>(0, 0).get());
    EXPECT_TRUE(s->getField("invalidateFlag").toBool());
    EXPECT_TRUE(cells(s.get()).empty());  // nothing painted yet
    EXPECT_TRUE(s->hasEventListener(Event::ENTER_FRAME));
    EXPECT_TRUE(s->hasEventListener(Event::RENDER));
    // The frame does the pending paint, and the object then drops both listeners, so an idle one
    // costs nothing per frame.
    stage->frame();
    EXPECT_FALSE(s->getField("invalidateFlag").toBool());
    EXPECT_FALSE(s->hasEventListener(Event::ENTER_FRAME));
    EXPECT_FALSE(s->hasEventListener(Event::RENDER));
    EXPECT_EQ(cells(s.get()).size(), 9u);
    // The last cell is the bottom right corner: 100 - 12 = 88 and 50 - 12 = 38.
    EXPECT_EQ(cells(s.get())[8], (Cell{88, 38, 12, 12}));
    // An equal grid schedules nothing; a null grid where one is stored does.
    s->set_scale9Grid(make<Rectangle>(12, 12, 12, 12).get());
    EXPECT_FALSE(s->getField("invalidateFlag").toBool());
    s->set_scale9Grid(nullptr);
    EXPECT_TRUE(s->getField("invalidateFlag").toBool());
    s->validateNow();
    EXPECT_FALSE(s->getField("invalidateFlag").toBool());
    EXPECT_FALSE(s->hasEventListener(Event::ENTER_FRAME));
    // Without a grid the whole bitmap is stretched as one rectangle.
    EXPECT_EQ(cells(s.get()), (std::vector<Cell>{{0, 0, 100, 50}}));
}

TEST_F(Scale9GridBitmapTest, OffStageItPaintsAtTheNextFrame) {
    auto s = make<Scale9GridBitmap>(ninePatch().get());
    // The constructor's bitmap already schedules a paint. Off the stage only ENTER_FRAME is
    // listened for, and the stage's frame still reaches the object.
    EXPECT_TRUE(s->hasEventListener(Event::ENTER_FRAME));
    EXPECT_FALSE(s->hasEventListener(Event::RENDER));
    uiTestStage()->frame();
    EXPECT_EQ(cells(s.get()), (std::vector<Cell>{{0, 0, 36, 36}}));
}

TEST_F(Scale9GridBitmapTest, SizesFollowTheBitmapUntilSetExplicitly) {
    auto s = make<Scale9GridBitmap>();
    EXPECT_EQ(s->get_width(), 0);
    s->set_bitmapData(make<BitmapData>(100, 40).get());
    EXPECT_EQ(s->get_width(), 100);
    EXPECT_EQ(s->get_height(), 40);
    s->set_width(250);
    // The width was set to 250 and stays; the height was not set, so it goes from 40 to the new
    // bitmap's 20.
    s->set_bitmapData(make<BitmapData>(10, 20).get());
    EXPECT_EQ(s->get_width(), 250);
    EXPECT_EQ(s->get_height(), 20);
    s->validateNow();
    EXPECT_FALSE(cells(s.get()).empty());
    s->set_bitmapData(nullptr);  // clears at once
    EXPECT_TRUE(cells(s.get()).empty());
    EXPECT_FALSE(s->getField("invalidateFlag").toBool());
    EXPECT_EQ(s->get_width(), 250);
    EXPECT_EQ(s->get_height(), 0);
    // NaN gives up the explicit width. With no bitmap to follow, the width becomes 0.
    s->set_width(NAN);
    EXPECT_EQ(s->get_width(), 0);
    EXPECT_FALSE(s->widthExplicitSet);
}

TEST_F(Scale9GridBitmapTest, EmptyGridRowsGrowInsideTheBitmap) {
    struct Case {
        double gridY;
        double top, bottom;  // source row lines after widening
    };
    // A grid of height 0 is widened to one source row. At 12 it grows downwards to 12..13; at 36,
    // the bitmap's lower edge, there is no room below, so it becomes 35..36.
    for (Case c : {Case{12, 12, 13}, Case{36, 35, 36}}) {
        auto s = make<Scale9GridBitmap>(ninePatch().get());
        s->set_scale9Grid(make<Rectangle>(12, c.gridY, 12, 0).get());
        s->validateNow();
        ASSERT_NE(s->cachedSourceGrid, nullptr);
        // The cached grid is a list of rows of points; rows 1 and 2 are the upper and lower lines
        // of the centre.
        EXPECT_EQ(s->cachedSourceGrid->get(1).as<Array>()->get(0).as<Point>()->y, c.top) << c.gridY;
        EXPECT_EQ(s->cachedSourceGrid->get(2).as<Array>()->get(0).as<Point>()->y, c.bottom) << c.gridY;
        EXPECT_EQ(s->get_scale9Grid()->height, 0);  // the stored grid is untouched
    }
}

TEST_F(Scale9GridBitmapTest, WithoutAGridTheOffsetMovesFillAndRectangle) {
    auto s = make<Scale9GridBitmap>(ninePatch().get());
    s->set_offsetPoint(make<Point>(5, 3).get());
    s->validateNow();
    const auto& list = s->get_graphics()->commandList();
    EXPECT_EQ(cells(s.get()), (std::vector<Cell>{{5, 3, 36, 36}}));
    ASSERT_EQ(list.fills.size(), 1u);
    // The fill's matrix moves by the same (5, 3) as the rectangle. If only one of them moved, the
    // bitmap would sit shifted inside its rectangle.
    EXPECT_EQ(list.fills[0].matrix.tx, 5);
    EXPECT_EQ(list.fills[0].matrix.ty, 3);
    EXPECT_FALSE(list.fills[0].repeat);
}

TEST_F(Scale9GridBitmapTest, ByNameWithATargetGraphics) {
    auto target = make<Shape>();
    ClassInfo* c = ClassRegistry::find("org.zavevuzo.kivDisplay.Scale9GridBitmap");
    ASSERT_NE(c, nullptr);
    Ref<Object> o = c->create({Dynamic(ninePatch()), Dynamic(target->get_graphics()), Dynamic(true)});
    auto* s = dynamic_cast<Scale9GridBitmap*>(o.get());
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->get_smoothing());
    // Smoothing given to the constructor is a starting value, not a pending change.
    EXPECT_FALSE(s->getField("smoothingChanged").toBool());
    o->setField("scale9Grid", Dynamic(make<Rectangle>(12, 12, 12, 12)));
    o->setField("width", Dynamic(50));
    o->callMethod("validateNow", {});
    // All nine cells go to the given target's graphics, and the object's own graphics stay empty.
    EXPECT_EQ(cells(target.get()).size(), 9u);
    EXPECT_TRUE(cells(s).empty());
    EXPECT_TRUE(Dynamic(o).isOf(ClassRegistry::find("org.zavevuzo.kivCore.IInvalidateDisplay")));
}
