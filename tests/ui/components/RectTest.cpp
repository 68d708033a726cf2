// The rectangle drawn headless over a grey backdrop: fill, outline, one radius over the
// corner radii, a single rounded corner, and the setters' clamping and invalidation.
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include "kit/display/Graphics.h"
#include "kit/display/Shape.h"
#include "runtime/ClassInfo.h"
#include "tests/ui/PictureSupport.h"
#include "tests/ui/UiTestStage.h"
#include "ui/components/Rect.h"

namespace {

// The grey differs from the white default fill in every channel, so a probe can tell a cut corner
// or an unpainted pixel from the rectangle itself.
constexpr int kGrey = 0x808080;
constexpr int kRectWhite = 0xFFFFFF;
// The rectangle's origin on the stage.
constexpr int kRectX = 20, kRectY = 20;

// Because the coordinates are relative to the rectangle, 0 to 99 across and 0 to 49 down lie on
// it, and a larger x falls on the backdrop beside it.
struct RectProbe {
    int x, y;  // in the rectangle's own coordinates
    int colour;
};

// All tests draw on one shared stage, so it is emptied before and after each of them; a leftover
// child would show up in the next test's pixels.
class RectDrawingTest : public ::testing::Test {
protected:
    void SetUp() override { clearUiTestStage(); }
    void TearDown() override { clearUiTestStage(); }

    // A 100 x 50 rectangle over a grey backdrop, validated.
    Ref<Rect> showRect() {
        // The backdrop is added first so that it lies underneath. At 140 x 90 it leaves a 20 px
        // margin around the rectangle, which covers 20 to 120 across and 20 to 70 down.
        auto backdrop = make<Shape>();
        backdrop->get_graphics()->beginFill(kGrey);
        backdrop->get_graphics()->drawRect(0, 0, 140, 90);
        backdrop->get_graphics()->endFill();
        uiTestStage()->addChild(backdrop.get());
        auto r = make<Rect>();
        r->set_x(kRectX);
        r->set_y(kRectY);
        r->set_width(100);
        r->set_height(50);
        uiTestStage()->addChild(r.get());
        paintUiStage();
        return r;
    }
    // Shifts a local point to the stage: (110, 25) reads stage pixel (130, 45), which is past the
    // rectangle's right edge at 120 but still on the backdrop.
    static Rgb at(int x, int y) { return pixelAt(uiTestStage(), kRectX + x, kRectY + y); }
};

TEST_F(RectDrawingTest, DefaultsAndReflection) {
    auto r = make<Rect>();
    EXPECT_EQ(r->get_fillColor(), 0xFFFFFF);
    EXPECT_EQ(r->get_fillAlpha(), 1);
    EXPECT_EQ(r->get_strokeColor(), 0x444444);
    EXPECT_EQ(r->get_strokeAlpha(), 0);
    EXPECT_EQ(r->get_strokeWeight(), 1);
    EXPECT_EQ(r->get_radius(), 0);
    EXPECT_FALSE(r->get_mouseChildren());
    EXPECT_TRUE(r->get_mouseEnabled());

    // By name: the setters run, so a negative radius is clamped there too.
    Ref<Object> byName = ClassRegistry::find("org.zavevuzo.kivUI.components.Rect")->create();
    const char* names[] = {"fillColor",  "fillAlpha", "strokeColor",   "strokeAlpha",    "strokeWeight",
                           "radius",     "topLeftRadius", "topRightRadius", "bottomLeftRadius",
                           "bottomRightRadius"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        byName->setField(name, Dynamic(-2.0));
        // Searching for "adius" without its first letter matches both "radius" and
        // "topLeftRadius". Those names must read back 0, while colours, alphas and the weight keep
        // the -2 as given.
        double want = String(name).find("adius") != String::npos ? 0 : -2;
        EXPECT_EQ(byName->getField(name).toNumber(), want);
    }
}

TEST_F(RectDrawingTest, PicturesOfFillOutlineAndCorners) {
    // The setUp function changes a rectangle that has already been painted once with its defaults,
    // so each picture also depends on the setters requesting a repaint.
    struct Case {
        const char* picture;
        std::function<void(Rect*)> setUp;
        std::vector<RectProbe> probes;
    };
    const Case cases[] = {
        {"rect-default", [](Rect*) {}, {{50, 25, kRectWhite}, {0, 25, kRectWhite}, {0, 0, kRectWhite}, {99, 49, kRectWhite}}},
        // Half of 0x444444 over white on the edge pixels; the inside stays white.
        {"rect-outline",
         [](Rect* r) { r->set_strokeAlpha(0.5); },
         {{0, 25, 0xA2A2A2}, {50, 0, 0xA2A2A2}, {50, 25, kRectWhite}, {1, 25, kRectWhite}}},
        // The single radius wins: every corner is cut, not only the top-left one.
        {"rect-one-radius",
         [](Rect* r) {
             r->set_radius(5);
             r->set_topLeftRadius(10);
         },
         {{0, 0, kGrey}, {99, 0, kGrey}, {0, 49, kGrey}, {99, 49, kGrey}, {50, 25, kRectWhite}, {5, 5, kRectWhite}}},
        {"rect-bottom-right",
         [](Rect* r) { r->set_bottomRightRadius(8); },
         {{3, 3, kRectWhite}, {99, 49, kGrey}, {96, 3, kRectWhite}, {3, 46, kRectWhite}, {50, 25, kRectWhite}}},
        {"rect-red-fill",
         [](Rect* r) {
             // Half red over the grey backdrop: red is (255 + 128) / 2, about 0xC0, and green and
             // blue are 128 / 2 = 0x40.
             r->set_fillColor(0xFF0000);
             r->set_fillAlpha(0.5);
         },
         {{50, 25, 0xC04040}}},
        // Not a number draws square.
        {"rect-nan-radius", [](Rect* r) { r->set_radius(NAN); }, {{0, 0, kRectWhite}, {99, 49, kRectWhite}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        // The cases share one test body, so SetUp does not run between them and the previous
        // backdrop and rectangle have to be removed here.
        clearUiTestStage();
        Ref<Rect> r = showRect();
        c.setUp(r.get());
        paintUiStage();
        savePicture(uiTestStage(), c.picture);
        for (const RectProbe& p : c.probes) EXPECT_TRUE(near(at(p.x, p.y), rgb(p.colour))) << p.x << ", " << p.y;
        // Beside the rectangle the backdrop shows.
        EXPECT_TRUE(near(at(110, 25), rgb(kGrey)));
    }
}

TEST_F(RectDrawingTest, OutlineComesAndGoesWithStrokeAlpha) {
    Ref<Rect> r = showRect();
    // Weight and colour alone draw no outline.
    r->set_strokeWeight(4);
    r->set_strokeColor(0x000000);
    paintUiStage();
    EXPECT_TRUE(near(at(0, 25), rgb(kRectWhite)));
    r->set_strokeAlpha(1);
    paintUiStage();
    EXPECT_TRUE(near(at(0, 25), rgb(0x000000)));
    r->set_strokeAlpha(0);
    paintUiStage();
    EXPECT_TRUE(near(at(0, 25), rgb(kRectWhite)));
}

TEST_F(RectDrawingTest, SettersClampRadiiAndInvalidateOnlyOnChange) {
    Ref<Rect> r = showRect();
    using Setter = double (Rect::*)(double);
    using Getter = double (Rect::*)();
    // Pairs of member pointers let one loop put all five radius properties through the same
    // checks.
    const std::pair<Setter, Getter> radii[] = {
        {&Rect::set_radius, &Rect::get_radius},
        {&Rect::set_topLeftRadius, &Rect::get_topLeftRadius},
        {&Rect::set_topRightRadius, &Rect::get_topRightRadius},
        {&Rect::set_bottomLeftRadius, &Rect::get_bottomLeftRadius},
        {&Rect::set_bottomRightRadius, &Rect::get_bottomRightRadius},
    };
    for (auto [set, get] : radii) {
        // The setter returns the value it stored, so the clamped 0 comes back here rather than -3.
        EXPECT_EQ((r.get()->*set)(-3), 0);
        EXPECT_EQ((r.get()->*get)(), 0);
        EXPECT_FALSE(r->getField("invalidateDisplayListFlag").toBool());  // 0 was stored already
        EXPECT_EQ((r.get()->*set)(0), 0);
        EXPECT_FALSE(r->getField("invalidateDisplayListFlag").toBool());
        EXPECT_EQ((r.get()->*set)(6), 6);
        EXPECT_TRUE(r->getField("invalidateDisplayListFlag").toBool());
        // The layout pass lowers the flag that the change to 6 raised.
        settleLayout();
        // NaN passes the clamp unchanged. It never equals itself, so isnan is needed where
        // EXPECT_EQ would fail.
        EXPECT_TRUE(std::isnan((r.get()->*set)(NAN)));
        EXPECT_TRUE(std::isnan((r.get()->*get)()));
        settleLayout();
        (r.get()->*set)(0);
        // Ends each round with radius 0 and the flag down. All five properties raise the same
        // flag, so the next round's first checks rely on this.
        settleLayout();
    }
    // These are the values the rectangle already holds, so none of the three calls may raise the
    // flag.
    r->set_fillColor(0xFFFFFF);
    r->set_strokeAlpha(0);
    r->set_fillAlpha(1);
    EXPECT_FALSE(r->getField("invalidateDisplayListFlag").toBool());
    r->set_fillAlpha(0);
    EXPECT_TRUE(r->getField("invalidateDisplayListFlag").toBool());
    paintUiStage();
    // A transparent fill is still traced: the backdrop shows through it.
    EXPECT_TRUE(near(at(50, 25), rgb(kGrey)));
    // The hit test takes the rectangle's own coordinates and still finds the shape at its centre,
    // although the fill's alpha is 0.
    EXPECT_TRUE(r->get_graphics()->hitTest(50, 25));
}

TEST_F(RectDrawingTest, AnEmptySizeDrawsNothingWithoutError) {
    Ref<Rect> r = showRect();
    r->set_radius(4);
    r->set_strokeAlpha(1);
    r->set_width(0);
    r->set_height(0);
    EXPECT_NO_THROW(paintUiStage());
    // This point was white after showRect, so grey proves that the repaint also removed the
    // earlier drawing.
    EXPECT_TRUE(near(at(50, 25), rgb(kGrey)));
}

}  // namespace
