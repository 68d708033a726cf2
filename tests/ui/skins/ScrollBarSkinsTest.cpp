// The scroll bar part skins (thumbs, tracks, arrow buttons), the two bar skins and the
// scroller skin, drawn headless over white in their states, probed at their palette
// colours; and a bar and a scroller under the theme as a user sees them.
#include <gtest/gtest.h>
#include <functional>
#include "kit/events/MouseEvent.h"
#include "tests/ui/components/StepViewport.h"
#include "tests/ui/skins/SkinPictureSupport.h"
#include "ui/components/Scroller.h"
#include "ui/core/Injector.h"
#include "ui/core/Theme.h"
#include "ui/skins/themes/VectorTheme.h"
#include "ui/skins/vector/HScrollBarSkin.h"
#include "ui/skins/vector/HScrollBarThumbSkin.h"
#include "ui/skins/vector/HScrollBarTrackSkin.h"
#include "ui/skins/vector/ScrollBarDownButtonSkin.h"
#include "ui/skins/vector/ScrollBarLeftButtonSkin.h"
#include "ui/skins/vector/ScrollBarRightButtonSkin.h"
#include "ui/skins/vector/ScrollBarUpButtonSkin.h"
#include "ui/skins/vector/ScrollerSkin.h"
#include "ui/skins/vector/VScrollBarSkin.h"
#include "ui/skins/vector/VScrollBarThumbSkin.h"
#include "ui/skins/vector/VScrollBarTrackSkin.h"

using namespace skinpicture;

namespace {
// Checks the scroll bar skins by switching each part through its states and comparing single
// pixels with colours worked out from a small palette. The expected values are built in steps: mix
// finds a point on the gradient, hex packs it, and shown or shownOver applies the state's alpha.
// Part tests draw the skin at the stage's origin, so probe coordinates are also skin coordinates.
// The last two tests map the vector theme and then check whole bars and a scroller, including
// their response to the pointer and to content size.
constexpr int kScrollBarSkinsWhite = 0xFFFFFF;
// The palette of each button state: border, bottom line, fill top (left), fill bottom
// (right), arrow.
struct ScrollBarSkinsLook {
    // The looks below are filled in by position, so the order of these fields must match the order
    // of the colours there.
    int border, line, fillFrom, fillTo, arrow;
};
const ScrollBarSkinsLook kUp = {0xD4D4D4, 0xBCBCBC, 0xFAFAFA, 0xEAEAEA, 0x333333};
const ScrollBarSkinsLook kOver = {0x518CC6, 0x2A65A0, 0x589ADB, 0x3173B4, 0xFFFFFF};
// Here the fill runs from dark to light (0x77 to 0x9B), opposite to the other two looks, so a
// gradient drawn the wrong way round fails in this state as well.
const ScrollBarSkinsLook kDown = {0x686868, 0x656565, 0x777777, 0x9B9B9B, 0xFFFFFF};

// The name serves both as the state given to the skin and as the end of the picture's name.
struct BarState {
    const char* name;
    ScrollBarSkinsLook look;
    double alpha;
};
// Disabled has no palette of its own: it is the "up" look at half alpha. It comes last, so the
// unknown-state checks after the loops start from a faded skin.
const BarState kScrollBarSkinsStates[] = {{"up", kUp, 1}, {"over", kOver, 1}, {"down", kDown, 1}, {"disabled", kUp, 0.5}};

// Packs a mixed colour back into the 0xRRGGBB form of the palette: 0x58, 0x9A and 0xDB give
// 0x589ADB.
int hex(Rgb c) { return (c.r << 16) | (c.g << 8) | c.b; }
// A colour of a skin at alpha over white; `under` is what the same skin drew below it.
int shown(int color, double alpha) { return alpha < 1 ? faded(color, alpha) : color; }
// At full alpha the upper colour hides what is below it. At half alpha both shapes fade separately
// and the lower one shines through: a 0xBC line on a 0xD4 border over white comes to about 0xD3,
// while the line alone would come to about 0xDE.
int shownOver(int color, int under, double alpha) { return alpha < 1 ? fadedOver(color, under, alpha) : color; }

class ScrollBarSkinsTest : public ::testing::Test {
protected:
    void SetUp() override { clearUiTestStage(); }
    void TearDown() override { clearUiTestStage(); }
    template <class S>
    Ref<S> show(double w, double h) {
        return showSkin<S>(w, h);
    }
    // A state no look names draws nothing and stays opaque.
    static void expectUnknownStateDrawsNoBox(VectorSkin* skin, int x, int y, const String& picture) {
        // The state has to be allowed before it is shown, as it is not one of the skin's own. The
        // callers have just left the skin in "disabled", so an alpha of 1 also proves that the
        // fading is undone.
        allowState(skin, "elsewhere");
        showState(skin, "elsewhere", picture);
        EXPECT_EQ(skin->get_alpha(), 1);
        expectProbes("unknown state", {{x, y, kScrollBarSkinsWhite}});
    }
};
}  // namespace

TEST_F(ScrollBarSkinsTest, VerticalThumbShadesAcrossWithItsLineOnTheRight) {
    auto skin = show<VScrollBarThumbSkin>(15, 40);
    EXPECT_EQ(skin->get_minWidth(), 15);
    EXPECT_EQ(skin->get_minHeight(), 15);
    EXPECT_EQ(skin->get_currentState(), "up");
    for (const BarState& s : kScrollBarSkinsStates) {
        SCOPED_TRACE(s.name);
        showState(skin.get(), s.name, String("v-scroll-bar-thumb-") + s.name);
        const ScrollBarSkinsLook& l = s.look;
        // The gradient runs from column 1 to column 14: column 1's centre is half a pixel in.
        int left = hex(mix(l.fillFrom, l.fillTo, 0.5 / 13)), right = hex(mix(l.fillFrom, l.fillTo, 12.5 / 13));
        // Column 13 is the last one of the fill, with its centre at 12.5 of 13. For "over" the red
        // part runs from 88 to 49, so about 86 is expected on the left and 51 on the right. The
        // line at column 14 lies on the border, which is why it needs shownOver.
        expectProbes(s.name, {{7, 0, shown(l.border, s.alpha)},
                              {7, 39, shown(l.border, s.alpha)},
                              {0, 20, shown(l.border, s.alpha)},
                              {14, 20, shownOver(l.line, l.border, s.alpha)},
                              {1, 20, shown(left, s.alpha), 6},
                              {13, 20, shown(right, s.alpha), 6}});
        EXPECT_EQ(skin->get_alpha(), s.alpha);
    }
    expectUnknownStateDrawsNoBox(skin.get(), 7, 20, "v-scroll-bar-thumb-unknown");
}

TEST_F(ScrollBarSkinsTest, HorizontalThumbIsTheStandardBoxWithRoundedCorners) {
    auto skin = show<HScrollBarThumbSkin>(50, 15);
    EXPECT_EQ(skin->get_minWidth(), 15);
    EXPECT_EQ(skin->get_minHeight(), 15);
    for (const BarState& s : kScrollBarSkinsStates) {
        SCOPED_TRACE(s.name);
        showState(skin.get(), s.name, String("h-scroll-bar-thumb-") + s.name);
        const ScrollBarSkinsLook& l = s.look;
        // Row 7 is the exact middle of the fill: its centre is 7.5, the fill starts at 1 and is 13
        // high, so (7.5 - 1) / 13 = 0.5. In "up" that gives 0xF2, halfway between 0xFA and 0xEA.
        expectProbes(s.name, {{25, 0, shown(l.border, s.alpha)},
                              {25, 14, shownOver(l.line, l.border, s.alpha)},
                              {49, 7, shown(l.border, s.alpha)},
                              // Top to bottom: lighter above than below in "up", the reverse in "down".
                              {25, 7, shown(hex(mix(l.fillFrom, l.fillTo, 0.5)), s.alpha), 8}});
        // Radius 1: the corner pixel is not the full border colour.
        EXPECT_FALSE(near(pixelAt(0, 0), rgb(shown(l.border, s.alpha)), 2)) << s.name;
    }
    expectUnknownStateDrawsNoBox(skin.get(), 25, 7, "h-scroll-bar-thumb-unknown");
}

TEST_F(ScrollBarSkinsTest, TracksLookTheSameInEveryStateButDisabled) {
    auto v = show<VScrollBarTrackSkin>(15, 60);
    EXPECT_EQ(v->get_minWidth(), 15);
    EXPECT_EQ(v->get_minHeight(), 15);
    for (const BarState& s : kScrollBarSkinsStates) {
        // One table of expectations serves all four states, since only the alpha changes between
        // them.
        showState(v.get(), s.name, String("v-scroll-bar-track-") + s.name);
        // Frame, the shadow line inside the left edge, the plain fill.
        expectProbes(s.name, {{0, 20, shown(0xD4D4D4, s.alpha)},
                              {14, 20, shown(0xD4D4D4, s.alpha)},
                              {7, 0, shown(0xD4D4D4, s.alpha)},
                              {1, 20, shownOver(0xBCBCBC, 0xDDDBDB, s.alpha)},
                              {7, 20, shown(0xDDDBDB, s.alpha)},
                              {7, 58, shown(0xDDDBDB, s.alpha)}});
        // The shadow line is drawn on the fill, not on the frame, so the colour under it is
        // 0xDDDBDB. The probe at row 58, the last one inside the frame, shows that no such line
        // runs along the bottom.
        EXPECT_EQ(v->get_alpha(), s.alpha);
    }
    // Both tracks are drawn at the origin, so the vertical one has to go before the horizontal one
    // is probed.
    clearUiTestStage();
    auto h = show<HScrollBarTrackSkin>(60, 15);
    for (const BarState& s : kScrollBarSkinsStates) {
        showState(h.get(), s.name, String("h-scroll-bar-track-") + s.name);
        expectProbes(s.name, {{20, 0, shown(0xD4D4D4, s.alpha)},
                              {0, 7, shown(0xD4D4D4, s.alpha)},
                              {20, 1, shownOver(0xBCBCBC, 0xDDDBDB, s.alpha)},
                              {20, 7, shown(0xDDDBDB, s.alpha)},
                              {58, 7, shown(0xDDDBDB, s.alpha)}});
    }
}

TEST_F(ScrollBarSkinsTest, ArrowButtonsPointTheirWayInTheStatesColours) {
    struct Arrow {
        const char* name;
        // The four buttons are different classes, so the table holds a function that makes each
        // one and hands it back as the common base.
        std::function<Ref<VectorSkin>()> make;
        double w, h;
        double minWidth, minHeight;
        int inX, inY;    // inside the triangle
        int outX, outY;  // inside the box, beside the triangle
        bool across;     // shaded across with the line on the right, else down with the line below
    };
    const Arrow arrows[] = {
        {"up", [] { return Ref<VectorSkin>(make<ScrollBarUpButtonSkin>()); }, 15, 17, 15, 17, 7, 9, 7, 4, true},
        {"down", [] { return Ref<VectorSkin>(make<ScrollBarDownButtonSkin>()); }, 15, 17, 15, 17, 7, 8, 7, 12, true},
        {"left", [] { return Ref<VectorSkin>(make<ScrollBarLeftButtonSkin>()); }, 17, 15, 17, 15, 9, 7, 12, 7, false},
        {"right", [] { return Ref<VectorSkin>(make<ScrollBarRightButtonSkin>()); }, 17, 15, 17, 15, 8, 7, 4, 7,
         false},
    };
    for (const Arrow& a : arrows) {
        SCOPED_TRACE(a.name);
        // Each button is drawn at the origin, so the previous one must be off the stage first.
        clearUiTestStage();
        Ref<VectorSkin> skin = a.make();
        skin->set_width(a.w);
        skin->set_height(a.h);
        uiTestStage()->addChild(skin.get());
        EXPECT_EQ(skin->get_minWidth(), a.minWidth);
        EXPECT_EQ(skin->get_minHeight(), a.minHeight);
        int w = int(a.w), h = int(a.h);
        for (const BarState& s : kScrollBarSkinsStates) {
            showState(skin.get(), s.name, String("scroll-bar-") + a.name + "-button-" + s.name);
            const ScrollBarSkinsLook& l = s.look;
            // With shading across, the line is the last column, probed four rows above the middle:
            // (14, 4) for a 15 × 17 button. Otherwise it is the last row, probed at the middle
            // column: (8, 14) for 17 × 15.
            int lineX = a.across ? w - 1 : w / 2, lineY = a.across ? h / 2 - 4 : h - 1;
            // The inner and outer probes in the table lie on the middle column or row of the 15
            // pixel side, where the gradient is exactly half way, so one mixed colour serves for
            // both.
            int fillMid = hex(mix(l.fillFrom, l.fillTo, 0.5));
            // The arrow is painted over the fill, so at half alpha the fill shows through it. The
            // border probe stands four pixels left of the middle, on the top row.
            expectProbes(s.name, {{a.inX, a.inY, shownOver(l.arrow, fillMid, s.alpha), 4},
                                  {w / 2 - 4, 0, shown(l.border, s.alpha)},
                                  {lineX, lineY, shownOver(l.line, l.border, s.alpha)}});
            EXPECT_TRUE(near(pixelAt(a.outX, a.outY), rgb(shown(fillMid, s.alpha)), 6))
                << "box at " << a.outX << "," << a.outY;
            EXPECT_EQ(skin->get_alpha(), s.alpha);
        }
        // Another state name: no box, a black arrow, opaque.
        allowState(skin.get(), "elsewhere");
        showState(skin.get(), "elsewhere", String("scroll-bar-") + a.name + "-button-unknown");
        // Unlike the thumbs, an arrow button still draws something in an unknown state. The second
        // and third probes show that fill and border are gone, and the first that the triangle
        // remains.
        expectProbes("unknown", {{a.inX, a.inY, 0x000000, 8}, {a.outX, a.outY, kScrollBarSkinsWhite}, {w / 2 - 4, 0, kScrollBarSkinsWhite}});
        EXPECT_EQ(skin->get_alpha(), 1);
    }
}

TEST_F(ScrollBarSkinsTest, AStretchedArrowButtonKeepsItsTriangleCentredAndSmall) {
    // The button's usual height is 17; at 40 the box grows but the triangle does not. It spans
    // rows 17 to 22, so the probes at 15 and 24 lie just beyond its two ends and must show plain
    // fill. No state is set, so the colours are those of "up".
    auto skin = show<ScrollBarUpButtonSkin>(15, 40);
    savePicture("scroll-bar-up-button-stretched");
    // Apex 3 above the centre (20), base 2 below it.
    expectProbes("stretched", {{7, 20, 0x333333, 8}, {7, 15, hex(mix(0xFAFAFA, 0xEAEAEA, 0.5)), 4},
                               {7, 24, hex(mix(0xFAFAFA, 0xEAEAEA, 0.5)), 4}});
}

TEST_F(ScrollBarSkinsTest, ABarUnderTheThemeShowsItsPartsAndFollowsThePointer) {
    // The theme is mapped before the bar goes on the stage, so that the bar can get its skin from
    // it.
    Injector::mapClass(Dynamic(Theme::staticClass()), Dynamic(VectorTheme::staticClass()));
    auto bar = make<VScrollBar>();
    bar->set_height(100);
    bar->set_maximum(300);
    bar->set_pageSize(100);
    uiTestStage()->addChild(bar.get());
    paintStage();
    auto* skin = dynamic_cast<VScrollBarSkin*>(bar->get_skinObject().asObject());
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->get_minWidth(), 15);
    EXPECT_EQ(skin->get_minHeight(), 50);
    // No width was given to the bar; the 15 matches the skin's minimum width.
    EXPECT_EQ(bar->get_width(), 15);
    savePicture("v-scroll-bar");
    // Up arrow, track, thumb (17 high at the track's top), track below it, down arrow.
    EXPECT_EQ(bar->thumb->get_y(), 16);
    // The track runs from 16 to 84, which is 68 pixels. The page is 100 out of 300 + 100, and 68 ×
    // 100 / 400 = 17.
    EXPECT_EQ(bar->thumb->get_height(), 17);
    expectProbes("normal", {{7, 9, 0x333333, 8},
                            {7, 40, 0xDDDBDB},
                            {1, 60, 0xBCBCBC},
                            {7, 16, 0xD4D4D4},
                            {14, 24, 0xBCBCBC},
                            {7, 91, 0x333333, 8}});

    // The pointer over the thumb: its "over" look; over the up arrow: a white arrow.
    uiTestStage()->queueMouseMove(7, 24);
    // The move is only queued above; the look changes once this paint has gone through the stage.
    paintStage();
    savePicture("v-scroll-bar-thumb-hovered");
    expectProbes("thumb hovered", {{7, 16, 0x518CC6}, {14, 24, 0x2A65A0}, {7, 9, 0x333333, 8}});
    uiTestStage()->queueMouseMove(7, 9);
    paintStage();
    savePicture("v-scroll-bar-up-hovered");
    // The thumb's border is back to its "up" grey, so leaving a part restores it while the next
    // one lights up.
    expectProbes("arrow hovered", {{7, 9, kScrollBarSkinsWhite, 8}, {7, 16, 0xD4D4D4}});

    bar->set_enabled(false);
    paintStage();
    savePicture("v-scroll-bar-disabled");
    // The bar passes its disabled state on to its skin, which fades as a whole.
    EXPECT_EQ(skin->get_currentState(), "disabled");
    EXPECT_EQ(skin->get_alpha(), 0.5);

    // The horizontal bar: left and right arrows at the ends.
    clearUiTestStage();
    auto hBar = make<HScrollBar>();
    hBar->set_width(100);
    hBar->set_maximum(300);
    hBar->set_pageSize(100);
    // The value equals the maximum, which pushes the thumb to the far end of the track. That end
    // is at 84, 16 pixels short of the bar's width of 100.
    hBar->set_value(300);
    uiTestStage()->addChild(hBar.get());
    paintStage();
    savePicture("h-scroll-bar");
    auto* hSkin = dynamic_cast<HScrollBarSkin*>(hBar->get_skinObject().asObject());
    ASSERT_NE(hSkin, nullptr);
    EXPECT_EQ(hSkin->get_minWidth(), 50);
    EXPECT_EQ(hSkin->get_minHeight(), 15);
    EXPECT_EQ(hBar->thumb->get_x() + hBar->thumb->get_width(), 84);  // at the track's right end
    expectProbes("horizontal", {{8, 7, 0x333333, 8}, {40, 7, 0xDDDBDB}, {40, 1, 0xBCBCBC}, {91, 7, 0x333333, 8}});
}

TEST_F(ScrollBarSkinsTest, TheScrollerSkinLendsTwoHiddenBarsThatTheLayoutShows) {
    auto skin = show<ScrollerSkin>(100, 100);
    ASSERT_NE(skin->horizontalScrollBar, nullptr);
    ASSERT_NE(skin->verticalScrollBar, nullptr);
    // On its own the skin keeps both bars hidden, since no scroller or viewport is there to ask
    // for them.
    EXPECT_FALSE(skin->horizontalScrollBar->get_visible());
    EXPECT_FALSE(skin->verticalScrollBar->get_visible());
    EXPECT_EQ(skin->get_minWidth(), 0);
    EXPECT_EQ(skin->get_minHeight(), 0);
    skin->set_currentState("disabled");
    paintStage();
    EXPECT_EQ(skin->get_alpha(), 0.5);

    clearUiTestStage();
    Injector::mapClass(Dynamic(Theme::staticClass()), Dynamic(VectorTheme::staticClass()));
    auto scroller = make<Scroller>();
    scroller->set_width(200);
    scroller->set_height(150);
    // Content of 150 × 100 fits into the 200 × 150 scroller, so neither bar may appear.
    auto viewport = make<StepViewport>(NAN, NAN, 150, 100);
    scroller->set_viewport(viewport.get());
    uiTestStage()->addChild(scroller.get());
    paintStage();
    savePicture("scroller-content-fits");
    EXPECT_FALSE(scroller->verticalScrollBar->get_visible());
    EXPECT_FALSE(scroller->horizontalScrollBar->get_visible());
    // The scroller uses the very bar its skin made, not a copy, so a change to either pointer's
    // object is seen through both.
    EXPECT_EQ(dynamic_cast<ScrollerSkin*>(scroller->get_skinObject().asObject())->verticalScrollBar,
              scroller->verticalScrollBar);

    // The same scroller gets a viewport larger than itself in both directions, so the bars that
    // were hidden must now appear. Each is 15 thick: the vertical one starts at column 185 (200 -
    // 15) and the horizontal one at row 135 (150 - 15). Point (192, 142) lies in both strips, and
    // its white shows that neither bar runs into the corner.
    scroller->set_viewport(make<StepViewport>(NAN, NAN, 400, 1000).get());
    paintStage();
    savePicture("scroller-both-bars");
    EXPECT_TRUE(scroller->verticalScrollBar->get_visible());
    EXPECT_TRUE(scroller->horizontalScrollBar->get_visible());
    // The vertical bar along the right edge, the horizontal one along the bottom, the
    // corner left empty.
    expectProbes("bars", {{185, 40, 0xD4D4D4},
                          {186, 60, 0xBCBCBC},
                          {192, 9, 0x333333, 8},
                          {120, 135, 0xD4D4D4},
                          {120, 136, 0xBCBCBC},
                          {192, 142, kScrollBarSkinsWhite},
                          {100, 60, 0xEEEEEE}});
}
