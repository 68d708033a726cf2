// The slider skins drawn headless over white: the round thumb in its button states, the
// track and highlight bars with their edge lines, and the whole sliders under the vector
// theme with the thumb hovered, pressed and the slider disabled.
#include <gtest/gtest.h>
#include "kit/utils/KitClock.h"
#include "tests/ui/skins/SkinPictureSupport.h"
#include "ui/components/Button.h"
#include "ui/components/HSlider.h"
#include "ui/components/UIAsset.h"
#include "ui/components/VSlider.h"
#include "ui/core/Injector.h"
#include "ui/core/Theme.h"
#include "ui/skins/themes/VectorTheme.h"
#include "ui/skins/vector/HSliderSkin.h"
#include "ui/skins/vector/HSliderTrackHighlightSkin.h"
#include "ui/skins/vector/HSliderTrackSkin.h"
#include "ui/skins/vector/SliderThumbSkin.h"
#include "ui/skins/vector/VSliderSkin.h"
#include "ui/skins/vector/VSliderTrackHighlightSkin.h"
#include "ui/skins/vector/VSliderTrackSkin.h"

using namespace skinpicture;

namespace {
constexpr int kSliderSkinsWhite = 0xFFFFFF;
constexpr int kBar = 0xDDDBDB, kBarEdge = 0xBCBCBC, kBlue = 0x589ADB, kBlueEdge = 0x457CB2;

class SliderSkinsTest : public ::testing::Test {
protected:
    void SetUp() override { clearUiTestStage(); }
    void TearDown() override {
        clearUiTestStage();
        KitClock::useSystem();
    }
    template <class S>
    Ref<S> show(double w, double h, double x = 0, double y = 0) {
        return showSkin<S>(w, h, x, y);
    }
    static void pointer(double x, double y, bool down = false, bool up = false) {
        Stage* s = uiTestStage();
        s->queueMouseMove(x, y);
        if (down) s->queueMouseDown(x, y);
        if (up) s->queueMouseUp(x, y);
        s->processInput();
        paintStage();
    }
};

int gradientAt(int top, int bottom, double t) {
    Rgb c = mix(top, bottom, t);
    return (c.r << 16) | (c.g << 8) | c.b;
}
}  // namespace

TEST_F(SliderSkinsTest, TheThumbIsATwelvePixelDiscInTheButtonsState) {
    auto skin = show<SliderThumbSkin>(11, 11, 10, 10);
    EXPECT_EQ(skin->get_minWidth(), 12);
    EXPECT_EQ(skin->get_minHeight(), 12);
    EXPECT_EQ(skin->get_currentState(), "up");
    const struct {
        const char* state;
        int border, top, bottom;
        double alpha;
    } cases[] = {
        {"up", 0xD4D4D4, 0xFAFAFA, 0xEAEAEA, 1},
        {"over", 0x518CC6, 0x589ADB, 0x3173B4, 1},
        {"down", 0x686868, 0x777777, 0x9B9B9B, 1},
        {"disabled", 0xD4D4D4, 0xFAFAFA, 0xEAEAEA, 0.5},
    };
    for (const auto& c : cases) {
        showState(skin.get(), c.state, String("slider-thumb-skin-") + c.state);
        auto shown = [&](int color) { return c.alpha < 1 ? faded(color, c.alpha) : color; };
        // The disc spans 10..21 although the button is 11 wide: its one-pixel ring,
        // anti-aliased along the curve (within 10), the gradient from row 11 to 20 inside,
        // its corners white.
        expectProbes(c.state, {{16, 10, shown(c.border), 10},
                               {10, 16, shown(c.border), 10},
                               {16, 11, shown(gradientAt(c.top, c.bottom, 0.05)), 10},
                               {11, 16, shown(gradientAt(c.top, c.bottom, 0.55)), 10},
                               {16, 13, shown(gradientAt(c.top, c.bottom, 0.25))},
                               {16, 19, shown(gradientAt(c.top, c.bottom, 0.85))},
                               {10, 10, kSliderSkinsWhite},
                               {21, 21, kSliderSkinsWhite, 6}});
        EXPECT_EQ(skin->get_alpha(), c.alpha) << c.state;
    }
    // A state outside the four leaves the thumb unpainted.
    allowState(skin.get(), "selected");
    showState(skin.get(), "selected", "");
    expectProbes("unknown", {{16, 10, kSliderSkinsWhite}, {16, 16, kSliderSkinsWhite}});
}

TEST_F(SliderSkinsTest, TrackBarsSitCentredAcrossTheSkinWithADarkerEdge) {
    // Horizontal track 100 × 11: the bar on rows 4 to 7, its top row darker.
    auto h = show<HSliderTrackSkin>(100, 11, 10, 10);
    EXPECT_EQ(h->get_minWidth(), 15);
    EXPECT_EQ(h->get_minHeight(), 4);
    for (const char* state : {"up", "over", "down", "disabled"}) {
        showState(h.get(), state, String("hslider-track-skin-") + state);
        bool faded = String(state) == "disabled";
        // Faded, the edge line shows the bar through it.
        expectProbes(state, {{60, 14, faded ? fadedOver(kBarEdge, kBar, 0.5) : kBarEdge},
                             {60, 16, faded ? skinpicture::faded(kBar, 0.5) : kBar},
                             {60, 17, faded ? skinpicture::faded(kBar, 0.5) : kBar},
                             {60, 13, kSliderSkinsWhite},
                             {60, 18, kSliderSkinsWhite}});
        EXPECT_EQ(h->get_alpha(), faded ? 0.5 : 1) << state;
        // The whole skin takes the pointer, bar or not.
        EXPECT_TRUE(h->get_graphics()->hitTest(50, 1)) << state;
    }
    uiTestStage()->removeChild(h.get());

    // Vertical track 11 × 100: the bar on columns 4 to 7, its left column darker.
    auto v = show<VSliderTrackSkin>(11, 100, 10, 10);
    EXPECT_EQ(v->get_minWidth(), 4);
    EXPECT_EQ(v->get_minHeight(), 15);
    showState(v.get(), "up", "vslider-track-skin-up");
    expectProbes("vertical", {{14, 60, kBarEdge}, {16, 60, kBar}, {17, 60, kBar}, {13, 60, kSliderSkinsWhite}, {18, 60, kSliderSkinsWhite}});
}

TEST_F(SliderSkinsTest, HighlightBarsAreBlueWithTheirEdgeOnlyAboveFivePixels) {
    auto h = show<HSliderTrackHighlightSkin>(40, 11, 10, 10);
    savePicture("hslider-track-highlight-skin");
    EXPECT_EQ(h->get_minWidth(), 15);
    EXPECT_EQ(h->get_minHeight(), 4);
    expectProbes("horizontal", {{30, 14, kBlueEdge}, {30, 16, kBlue}, {30, 13, kSliderSkinsWhite}, {30, 18, kSliderSkinsWhite}});
    EXPECT_EQ(h->get_alpha(), 1);
    auto v = show<VSliderTrackHighlightSkin>(11, 40, 100, 10);
    savePicture("vslider-track-highlight-skin");
    expectProbes("vertical", {{104, 30, kBlueEdge}, {106, 30, kBlue}, {103, 30, kSliderSkinsWhite}});
    uiTestStage()->removeChild(h.get());
    uiTestStage()->removeChild(v.get());

    // Lengths around the edge line's threshold: the track draws it above 4, the highlight
    // above 5; the bar itself is drawn at every length.
    const struct {
        bool highlight;
        double length;
        bool edge;
    } cases[] = {{false, 4, false}, {false, 5, true}, {true, 5, false}, {true, 6, true}};
    for (const auto& c : cases) {
        clearUiTestStage();
        Ref<VectorSkin> skin;
        if (c.highlight) skin = show<VSliderTrackHighlightSkin>(11, c.length, 10, 10);
        else skin = show<VSliderTrackSkin>(11, c.length, 10, 10);
        int edge = c.highlight ? kBlueEdge : kBarEdge, bar = c.highlight ? kBlue : kBar;
        // Row 2 lies inside the bar's rounded ends for every length here.
        EXPECT_TRUE(near(pixelAt(14, 12), rgb(c.edge ? edge : bar), 8))
            << c.highlight << " " << c.length << " " << pixelAt(14, 12).r;
        EXPECT_TRUE(near(pixelAt(16, 12), rgb(bar), 8)) << c.highlight << " " << c.length;
    }
}

TEST_F(SliderSkinsTest, NarrowTracksRoundTheBarsPlaceHalfUp) {
    // 3 wide: 1.5 - 2 rounds up to 0; 5 wide: 0.5 rounds up to 1.
    const struct {
        double width;
        int barX;
    } cases[] = {{3, 0}, {5, 1}, {11, 4}, {12, 4}};
    for (const auto& c : cases) {
        clearUiTestStage();
        auto skin = show<VSliderTrackSkin>(c.width, 40, 10, 10);
        bool found = false;
        for (const GraphicsCommand& cmd : skin->get_graphics()->commandList().commands)
            if (cmd.op == GraphicsCommand::RoundRect || cmd.op == GraphicsCommand::Rect) {
                if (cmd.v[2] != 4) continue;  // the hit area spans the skin
                EXPECT_EQ(cmd.v[0], c.barX) << c.width;
                found = true;
            }
        EXPECT_TRUE(found) << c.width;
    }
}

TEST_F(SliderSkinsTest, SlidersUnderTheThemeInTheirMainStates) {
    KitClock::useManual(10000);
    Injector::mapClass(Dynamic(Theme::staticClass()), Dynamic(VectorTheme::staticClass()));
    // Horizontal: track 111 × 11 at (20, 20), value 4 puts the thumb at x 40.
    auto h = make<HSlider>();
    h->set_x(20);
    h->set_y(20);
    h->set_width(111);
    h->set_value(4);
    uiTestStage()->addChild(h.get());
    // Vertical: 11 × 111 at (200, 20), value 4 puts the thumb at y 60.
    auto v = make<VSlider>();
    v->set_x(200);
    v->set_y(20);
    v->set_height(111);
    v->set_value(4);
    uiTestStage()->addChild(v.get());
    paintStage();
    ASSERT_NE(dynamic_cast<HSliderSkin*>(h->getChildAt(0)), nullptr);
    ASSERT_NE(dynamic_cast<VSliderSkin*>(v->getChildAt(0)), nullptr);
    EXPECT_EQ(h->get_height(), 11);
    EXPECT_EQ(v->get_width(), 11);
    EXPECT_EQ(h->thumb->get_x(), 40);
    EXPECT_EQ(v->thumb->get_y(), 60);
    savePicture("sliders-normal");
    // Highlight left of the thumb, track right of it; the thumb's ring at its top.
    expectProbes("horizontal", {{40, 24, kBlueEdge},
                                {40, 26, kBlue},
                                {100, 24, kBarEdge},
                                {100, 26, kBar},
                                {66, 20, 0xD4D4D4, 10},
                                {66, 21, 0xFAFAFA, 10}});
    // Highlight below the thumb, track above it.
    expectProbes("vertical", {{204, 120, kBlueEdge},
                              {206, 120, kBlue},
                              {204, 40, kBarEdge},
                              {206, 40, kBar},
                              {200, 86, 0xD4D4D4, 10},
                              {201, 86, gradientAt(0xFAFAFA, 0xEAEAEA, 0.55), 10}});

    pointer(66, 26);
    EXPECT_EQ(dynamic_cast<SkinnableComponent*>(h->thumb.get())->get_skinObject().as<IStateClient>()
                  ->get_currentState(),
              "over");
    savePicture("sliders-thumb-over");
    expectProbes("over", {{66, 20, 0x518CC6, 10}, {66, 25, gradientAt(0x589ADB, 0x3173B4, 0.45)}});
    pointer(66, 26, true);
    savePicture("sliders-thumb-down");
    expectProbes("down", {{66, 20, 0x686868, 10}, {66, 25, gradientAt(0x777777, 0x9B9B9B, 0.45)}});
    pointer(66, 26, false, true);

    h->set_enabled(false);
    v->set_enabled(false);
    pointer(390, 290);
    savePicture("sliders-disabled");
    EXPECT_EQ(h->getChildAt(0)->get_alpha(), 0.5);
    EXPECT_EQ(v->getChildAt(0)->get_alpha(), 0.5);
    // The parts stay enabled: only the slider's skin fades, each shape over what it covers.
    expectProbes("disabled", {{100, 26, faded(kBar, 0.5)},
                              {206, 40, faded(kBar, 0.5)},
                              {40, 26, fadedOver(kBlue, kBar, 0.5)},
                              {66, 20, faded(0xD4D4D4, 0.5), 10}});
}
