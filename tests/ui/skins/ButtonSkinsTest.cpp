// The push, toggle and tab button skins drawn headless in their states over white: one
// picture per state, probes at the palette's colours, the label's colour per state.
#include <gtest/gtest.h>
#include "kit/display/Graphics.h"
#include "tests/ui/skins/SkinPictureSupport.h"
#include "ui/skins/vector/ButtonSkin.h"
#include "ui/skins/vector/TabBarButtonSkin.h"
#include "ui/skins/vector/ToggleButtonSkin.h"
#include "ui/text/Label.h"

using namespace skinpicture;

namespace {
// The label region's darkest and brightest pixel brightness.
struct Extremes {
    int darkest = 255, brightest = 0;
};
Extremes extremes(int x0, int y0, int x1, int y1) {
    Extremes e;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            int b = brightness(pixelAt(x, y));
            e.darkest = std::min(e.darkest, b);
            e.brightest = std::max(e.brightest, b);
        }
    return e;
}

class ButtonSkinsTest : public ::testing::Test {
protected:
    void SetUp() override { clearUiTestStage(); }
    void TearDown() override { clearUiTestStage(); }
    // The skin on the stage at (0, 0), created and laid out, with a label text.
    template <class S>
    Ref<S> show(double w, double h, const String& text = "OK") {
        auto skin = showSkin<S>(w, h);
        if (skin->labelDisplay) skin->labelDisplay->set_text(text);
        return skin;
    }
};

struct StateLook {
    const char* state;
    int border, bottomLine, top, bottom;  // gradient ends at t 0 and 1
    unsigned text;
    double alpha;
};

// Probes of the 80 x 24 bevelled box of a look, at full or half opacity.
void expectBox(const StateLook& k) {
    auto shown = [&](int c) { return k.alpha < 1 ? halfOverWhite(c) : rgb(c); };
    // The gradient box runs from y 1 to 23: t = (y - 0.5) / 22 at a pixel's centre.
    auto fill = [&](int y) {
        Rgb c = mix(k.top, k.bottom, (y + 0.5 - 1) / 22);
        return k.alpha < 1 ? Rgb{(c.r + 256) / 2, (c.g + 256) / 2, (c.b + 256) / 2} : c;
    };
    EXPECT_TRUE(near(pixelAt(40, 0), shown(k.border), 2)) << k.state << " top border";
    // The ring is one pixel wide on every side: the fill starts right inside it.
    EXPECT_TRUE(near(pixelAt(0, 12), shown(k.border), 2)) << k.state << " left border";
    EXPECT_TRUE(near(pixelAt(79, 12), shown(k.border), 2)) << k.state << " right border";
    EXPECT_TRUE(near(pixelAt(1, 12), fill(12), 6)) << k.state << " fill inside the left border";
    EXPECT_TRUE(near(pixelAt(78, 12), fill(12), 6)) << k.state << " fill inside the right border";
    EXPECT_TRUE(near(pixelAt(40, 1), fill(1), 6)) << k.state << " fill under the top border";
    // The bottom line lies on the ring's last row.
    EXPECT_TRUE(near(pixelAt(40, 23), rgb(fadedOver(k.bottomLine, k.border, k.alpha)), 2)) << k.state << " bottom line";
    EXPECT_TRUE(near(pixelAt(10, 12), fill(12), 6)) << k.state << " gradient";
}
}  // namespace

TEST_F(ButtonSkinsTest, ButtonStates) {
    auto skin = show<ButtonSkin>(80, 24, "Button");
    EXPECT_EQ(skin->get_minWidth(), 21);
    EXPECT_EQ(skin->get_minHeight(), 21);
    const StateLook looks[] = {
        {"up", 0xD4D4D4, 0xBCBCBC, 0xFAFAFA, 0xEAEAEA, 0x333333, 1},
        {"over", 0x518CC6, 0x2A65A0, 0x589ADB, 0x3173B4, 0xFFFFFF, 1},
        {"down", 0x686868, 0x656565, 0x777777, 0x9B9B9B, 0xFFFFFF, 1},
        {"disabled", 0xD4D4D4, 0xBCBCBC, 0xFAFAFA, 0xEAEAEA, 0x333333, 0.5},
    };
    for (const StateLook& k : looks) {
        showState(skin.get(), k.state, String("button-skin-") + k.state);
        expectBox(k);
        EXPECT_EQ(skin->labelDisplay->get_textColor(), k.text) << k.state;
        EXPECT_EQ(skin->get_alpha(), k.alpha) << k.state;
    }
    // Probes of the push button in each state, to the pixel.
    showState(skin.get(), "up", "");
    EXPECT_TRUE(near(pixelAt(10, 12), rgb(0xF2F2F2), 6));
    EXPECT_LT(extremes(5, 3, 75, 21).darkest, 0x60) << "dark label text on the light box";
    showState(skin.get(), "over", "");
    EXPECT_TRUE(near(pixelAt(10, 12), rgb(0x4486C7), 6));
    EXPECT_GT(extremes(5, 3, 75, 21).brightest, 0xF0) << "white label text on the blue box";
    showState(skin.get(), "down", "");
    EXPECT_TRUE(near(pixelAt(10, 12), rgb(0x8A8A8A), 6));
    showState(skin.get(), "disabled", "");
    EXPECT_TRUE(near(pixelAt(40, 0), rgb(0xEAEAEA), 2));
}

TEST_F(ButtonSkinsTest, AnUnknownStateDrawsNothingAndBlackensTheLabel) {
    auto skin = show<ButtonSkin>(80, 24);
    showState(skin.get(), "over", "");
    allowState(skin.get(), "hovered");
    showState(skin.get(), "hovered", "button-skin-unknown-state");
    EXPECT_EQ(skin->get_currentState(), "hovered");
    EXPECT_TRUE(skin->get_graphics()->isEmpty());
    EXPECT_EQ(skin->labelDisplay->get_textColor(), 0x000000u);
    EXPECT_EQ(skin->get_alpha(), 1);
    EXPECT_TRUE(near(pixelAt(40, 0), rgb(0xFFFFFF), 0));
    EXPECT_TRUE(near(pixelAt(10, 12), rgb(0xFFFFFF), 0));
    // The label is still laid out inside the margins.
    EXPECT_EQ(skin->labelDisplay->get_x(), 5);
    EXPECT_EQ(skin->labelDisplay->get_width(), 70);
}

TEST_F(ButtonSkinsTest, TheTablesAreReadOnEveryRedraw) {
    auto skin = show<ButtonSkin>(80, 24);
    VectorSkin::set_themeColors(Array::of({Dynamic(0x00AA00), Dynamic(0xAA0000)}));
    showState(skin.get(), "down", "");
    EXPECT_EQ(skin->labelDisplay->get_textColor(), 0xAA0000u);
    VectorSkin::get_borderColors()->set(2, Dynamic(0x0000FF));
    skin->invalidateDisplayList();
    paintStage();
    EXPECT_TRUE(near(pixelAt(40, 0), rgb(0x0000FF), 2));
    VectorSkin::set_borderColors(nullptr);
}

TEST_F(ButtonSkinsTest, AZeroSizeDrawsNoBoxButStillColoursAndFades) {
    auto skin = show<ButtonSkin>(80, 24);
    skin->set_currentState("disabled");
    skin->updateDisplayList(0, 24);
    // No ring and no bottom line; the fill inside the ring is two pixels narrower, -2 wide,
    // and spans the other way as every negative size does: x -1 to 1.
    Bounds drawn = skin->get_graphics()->bounds(true);
    EXPECT_EQ(drawn.minX, -1);
    EXPECT_EQ(drawn.maxX, 1);
    EXPECT_EQ(drawn.minY, 1);
    EXPECT_EQ(drawn.maxY, 23);
    EXPECT_TRUE(skin->get_graphics()->commandList().lines.empty());
    EXPECT_EQ(skin->labelDisplay->get_textColor(), 0x333333u);
    EXPECT_EQ(skin->get_alpha(), 0.5);
    // Before its children exist the skin draws the box and leaves the label alone.
    auto bare = make<ButtonSkin>();
    bare->set_currentState("over");
    bare->updateDisplayList(80, 24);
    EXPECT_FALSE(bare->get_graphics()->isEmpty());
    EXPECT_EQ(bare->labelDisplay, nullptr);
}

TEST_F(ButtonSkinsTest, ToggleStates) {
    auto skin = show<ToggleButtonSkin>(80, 24, "Toggle");
    EXPECT_EQ(skin->get_states()->length(), 8);
    const StateLook down = {"", 0x686868, 0x656565, 0x777777, 0x9B9B9B, 0xFFFFFF, 1};
    const StateLook looks[] = {
        {"up", 0xD4D4D4, 0xBCBCBC, 0xFAFAFA, 0xEAEAEA, 0x333333, 1},
        {"over", 0x518CC6, 0x2A65A0, 0x589ADB, 0x3173B4, 0xFFFFFF, 1},
        {"down", down.border, down.bottomLine, down.top, down.bottom, down.text, 1},
        {"disabled", 0xD4D4D4, 0xBCBCBC, 0xFAFAFA, 0xEAEAEA, 0x333333, 0.5},
        {"upAndSelected", down.border, down.bottomLine, down.top, down.bottom, down.text, 1},
        {"overAndSelected", down.border, down.bottomLine, down.top, down.bottom, down.text, 1},
        {"downAndSelected", down.border, down.bottomLine, down.top, down.bottom, down.text, 1},
        {"disabledAndSelected", down.border, down.bottomLine, down.top, down.bottom, down.text, 0.5},
    };
    for (const StateLook& k : looks) {
        showState(skin.get(), k.state, String("toggle-button-skin-") + k.state);
        expectBox(k);
        EXPECT_EQ(skin->labelDisplay->get_textColor(), k.text) << k.state;
    }
    EXPECT_TRUE(near(pixelAt(40, 0), rgb(0xB4B4B4), 2));
}

TEST_F(ButtonSkinsTest, TabStates) {
    auto skin = show<TabBarButtonSkin>(80, 24, "Tab");
    struct Case {
        const char* state;
        std::initializer_list<Probe> probes;
        unsigned text;
        double alpha;
    };
    const Rgb halfGrey = halfOverWhite(0xD4D4D4);
    const int halfGreyColor = (halfGrey.r << 16) | (halfGrey.g << 8) | halfGrey.b;
    const Rgb halfFill = halfOverWhite(0xFAFAFA);
    const int halfFillColor = (halfFill.r << 16) | (halfFill.g << 8) | halfFill.b;
    const Case cases[] = {
        // Rounded top corners only; a one-pixel ring with the fill right inside it.
        {"up",
         {{40, 0, 0xD4D4D4}, {40, 1, 0xFAFAFA, 4}, {0, 12, 0xD4D4D4}, {1, 12, 0xF2F2F2, 6}, {79, 12, 0xD4D4D4},
          {40, 23, 0xBCBCBC}},
         0x333333, 1},
        // The grey border stays around the blue body.
        {"over",
         {{40, 0, 0xD4D4D4}, {0, 12, 0xD4D4D4}, {1, 12, 0x4486C7, 8}, {40, 23, 0xBCBCBC}, {40, 12, 0x4486C7, 8}},
         0xFFFFFF, 1},
        {"disabled", {{40, 0, halfGreyColor}, {40, 1, halfFillColor, 4}}, 0x333333, 0.5},
        // Selected and pressed: white and open at the bottom.
        {"down", {{40, 0, 0xD4D4D4}, {0, 12, 0xD4D4D4}, {1, 12, 0xFFFFFF}, {40, 12, 0xFFFFFF}, {40, 23, 0xFFFFFF}},
         0x333333, 1},
        {"upAndSelected", {{40, 0, 0xD4D4D4}, {40, 1, 0xFFFFFF}, {40, 23, 0xFFFFFF}, {79, 12, 0xD4D4D4}}, 0x333333,
         1},
        {"overAndSelected", {{40, 0, 0xD4D4D4}, {40, 23, 0xFFFFFF}}, 0x333333, 1},
        {"downAndSelected", {{40, 0, 0xD4D4D4}, {40, 23, 0xFFFFFF}}, 0x333333, 1},
        {"disabledAndSelected", {{40, 0, halfGreyColor}, {40, 1, 0xFFFFFF}, {40, 23, 0xFFFFFF}}, 0x333333, 0.5},
    };
    for (const Case& k : cases) {
        showState(skin.get(), k.state, String("tab-bar-button-skin-") + k.state);
        expectProbes(k.state, k.probes);
        EXPECT_EQ(skin->labelDisplay->get_textColor(), k.text) << k.state;
        EXPECT_EQ(skin->get_alpha(), k.alpha) << k.state;
    }
}

// The selected tab's inner corners are cornerRadius - 1 even below 0: with radius 0 the
// hole's left edge runs up to y 0 before its corner, where the bevelled box's stops at 1.
TEST_F(ButtonSkinsTest, TheSelectedTabsInnerRadiusHasNoLowerBound) {
    VectorSkin::set_cornerRadius(0);
    auto skin = show<TabBarButtonSkin>(80, 24);
    showState(skin.get(), "upAndSelected", "");
    auto reachesRowOne = [&] {
        for (const GraphicsCommand& c : skin->get_graphics()->commandList().commands)
            if (c.op == GraphicsCommand::LineTo && c.v[0] == 1 && c.v[1] == 0) return true;
        return false;
    };
    EXPECT_TRUE(reachesRowOne());
    showState(skin.get(), "up", "");
    EXPECT_FALSE(reachesRowOne());
}
