// The label-less small button skins (close, tree disclosure, drop-down and combo-box open
// buttons) drawn headless in their states over white, with probes at their glyphs.
#include <gtest/gtest.h>
#include "kit/display/Graphics.h"
#include "tests/ui/skins/SkinPictureSupport.h"
#include "ui/skins/vector/ComboBoxButtonSkin.h"
#include "ui/skins/vector/DropDownListButtonSkin.h"
#include "ui/skins/vector/TitleWindowCloseButtonSkin.h"
#include "ui/skins/vector/TreeDisclosureButtonSkin.h"

using namespace skinpicture;

namespace {
class SmallButtonSkinsTest : public ::testing::Test {
protected:
    void SetUp() override { clearUiTestStage(); }
    void TearDown() override { clearUiTestStage(); }
    template <class S>
    Ref<S> show(double w, double h, double x = 0) {
        return showSkin<S>(w, h, x);
    }
};

struct Case {
    const char* state;
    std::initializer_list<Probe> probes;
    double alpha;
};

int half(int color) { return faded(color, 0.5); }

constexpr int kWhite = 0xFFFFFF;

// The light box's gradient at row y of a box h pixels high (the gradient runs from y 1 to
// h - 1).
int lightFill(int y, int h) {
    Rgb c = mix(0xFAFAFA, 0xEAEAEA, (y + 0.5 - 1) / (h - 2));
    return (c.r << 16) | (c.g << 8) | c.b;
}
}  // namespace

TEST_F(SmallButtonSkinsTest, CloseButtonStates) {
    auto skin = show<TitleWindowCloseButtonSkin>(16, 16);
    EXPECT_EQ(skin->get_minWidth(), 16);
    EXPECT_EQ(skin->get_minHeight(), 16);
    const Case cases[] = {
        // The ring is 2 pixels wide: row 1 on it, row 2 inside.
        {"up", {{8, 1, 0xCCCCCC}, {8, 2, kWhite}, {8, 14, 0xCCCCCC}, {8, 8, 0xCCCCCC, 8}}, 1},
        {"over", {{8, 1, 0x555555}, {8, 2, kWhite, 8}, {8, 8, 0x555555, 8}}, 1},
        // One pixel lower while pressed.
        {"down", {{8, 2, 0xCCCCCC}, {8, 0, kWhite}, {8, 15, 0xCCCCCC}}, 1},
        {"disabled", {{8, 1, half(0xCCCCCC)}, {8, 2, kWhite}}, 0.5},
    };
    for (const Case& k : cases) {
        showState(skin.get(), k.state, String("title-window-close-button-skin-") + k.state);
        expectProbes(k.state, k.probes);
        EXPECT_EQ(skin->get_alpha(), k.alpha) << k.state;
    }
    // A state outside the four draws no glyph, only the transparent hit area.
    allowState(skin.get(), "pressed");
    showState(skin.get(), "pressed", "");
    expectProbes("unknown", {{8, 1, kWhite}, {8, 8, kWhite}});
    EXPECT_TRUE(skin->get_graphics()->hitTest(8, 8));
}

TEST_F(SmallButtonSkinsTest, ASmallCloseButtonCentresItsGlyphAtANegativeOffset) {
    auto skin = show<TitleWindowCloseButtonSkin>(10, 10);
    bool found = false;
    for (const GraphicsCommand& c : skin->get_graphics()->commandList().commands)
        if (c.op == GraphicsCommand::Ellipse && c.v[2] == 16) {
            EXPECT_EQ(c.v[0], -3);  // 10 / 2 - 8
            EXPECT_EQ(c.v[1], -3);
            found = true;
        }
    EXPECT_TRUE(found);
    // The glyph is also drawable by name.
    skin->get_graphics()->clear();
    skin->callMethod("drawCloseIcon", {Dynamic(0xFF0000), Dynamic(2), Dynamic(1)});
    EXPECT_FALSE(skin->get_graphics()->isEmpty());
}

TEST_F(SmallButtonSkinsTest, TreeDisclosureStates) {
    auto skin = show<TreeDisclosureButtonSkin>(9, 9);
    allowState(skin.get(), "opened");
    EXPECT_EQ(skin->get_width(), 9);
    EXPECT_EQ(skin->get_height(), 9);
    // (3, 2) lies only in the closed triangle, (6, 5) only in the open one.
    const Case cases[] = {
        {"up", {{3, 4, 0x666666}, {3, 2, 0x666666}, {6, 6, kWhite}}, 1},
        {"over", {{3, 4, 0x666666}, {3, 2, 0x666666}}, 1},
        {"down", {{3, 4, 0x666666}}, 1},
        {"disabled", {{3, 2, half(0x666666)}}, 0.5},
        {"upAndSelected", {{6, 5, 0x333333}, {3, 2, kWhite}}, 1},
        {"overAndSelected", {{6, 5, 0x333333}, {3, 2, kWhite}}, 1},
        {"downAndSelected", {{6, 5, 0x333333}}, 1},
        {"disabledAndSelected", {{6, 5, half(0x333333)}}, 0.5},
        // Any other state: the closed shape in black.
        {"opened", {{3, 2, 0x000000}, {6, 6, kWhite}}, 1},
    };
    for (const Case& k : cases) {
        showState(skin.get(), k.state, String("tree-disclosure-button-skin-") + k.state);
        expectProbes(k.state, k.probes);
        EXPECT_EQ(skin->get_alpha(), k.alpha) << k.state;
    }
}

TEST_F(SmallButtonSkinsTest, DisclosureColoursRedrawOnlyWhenTheyChange) {
    auto skin = show<TreeDisclosureButtonSkin>(9, 9);
    showState(skin.get(), "up", "");
    skin->set_overColor(0x666666);
    EXPECT_FALSE(skin->getField("invalidateDisplayListFlag").toBool());
    skin->setField("_overColor", Dynamic(0xFF0000));  // the field alone: no redraw
    EXPECT_FALSE(skin->getField("invalidateDisplayListFlag").toBool());
    skin->setField("overColor", Dynamic(0x00AA00));
    EXPECT_TRUE(skin->getField("invalidateDisplayListFlag").toBool());
    paintStage();
    expectProbes("recoloured", {{3, 4, 0x00AA00}});
    skin->set_selectedColor(0x0000FF);
    showState(skin.get(), "overAndSelected", "");
    expectProbes("recoloured open", {{6, 5, 0x0000FF}});
    EXPECT_EQ(skin->getField("selectedColor").toInt(), 0x0000FF);
}

TEST_F(SmallButtonSkinsTest, DropDownListButtonStates) {
    auto skin = show<DropDownListButtonSkin>(100, 25);
    auto narrow = show<DropDownListButtonSkin>(21, 25, 200);
    EXPECT_EQ(skin->get_minWidth(), 22);
    EXPECT_EQ(skin->get_minHeight(), 25);
    // The groove at x 79 and 80, the arrow centred 10 pixels from the right edge.
    const Case cases[] = {
        {"up", {{79, 12, 0xE4E4E4}, {80, 12, 0xF9F9F9}, {89, 11, 0x333333}, {50, 0, 0xD4D4D4}}, 1},
        {"over", {{79, 12, 0x3C74AB}, {80, 12, 0x6A9FD3}, {89, 11, kWhite}, {50, 0, 0x518CC6}}, 1},
        {"down", {{79, 12, 0x787878}, {80, 12, 0xA4A4A4}, {89, 11, kWhite}, {50, 0, 0x686868}}, 1},
        {"disabled",
         {{79, 12, fadedOver(0xE4E4E4, lightFill(12, 25), 0.5)},
          {89, 11, fadedOver(0x333333, lightFill(11, 25), 0.5)},
          {50, 0, half(0xD4D4D4)}},
         0.5},
    };
    for (const Case& k : cases) {
        showState(skin.get(), k.state, "");
        showState(narrow.get(), k.state, String("drop-down-list-button-skin-") + k.state);
        expectProbes(k.state, k.probes);
        EXPECT_EQ(skin->get_alpha(), k.alpha) << k.state;
        // 21 wide: the box, but neither groove nor arrow.
        for (int x = 200; x < 221; ++x)
            EXPECT_GT(brightness(pixelAt(x, 12)), 0x60) << k.state << " narrow at " << x;
        EXPECT_TRUE(near(pixelAt(210, 0), pixelAt(50, 0), 2)) << k.state;
    }
    // Outside the four states: no box, but a black arrow.
    allowState(skin.get(), "open");
    showState(skin.get(), "open", "drop-down-list-button-skin-unknown-state");
    expectProbes("unknown", {{50, 0, kWhite}, {79, 12, kWhite}, {89, 11, 0x000000}});
}

TEST_F(SmallButtonSkinsTest, ALowDropDownButtonOmitsOnlyTheGroove) {
    auto skin = show<DropDownListButtonSkin>(100, 25);
    skin->set_currentState("up");
    skin->updateDisplayList(100, 2);
    int lines = 0, moves = 0;
    for (const GraphicsCommand& c : skin->get_graphics()->commandList().commands) {
        if (c.op == GraphicsCommand::LineStyle) ++lines;
        if (c.op == GraphicsCommand::MoveTo && c.v[0] == 90) ++moves;  // the arrow's tip
    }
    EXPECT_EQ(lines, 2);  // the bottom line's and the arrow's outline, no groove
    EXPECT_EQ(moves, 1);
}

TEST_F(SmallButtonSkinsTest, ComboBoxButtonStates) {
    auto skin = show<ComboBoxButtonSkin>(20, 23);
    allowState(skin.get(), "open");
    EXPECT_EQ(skin->get_minWidth(), 20);
    EXPECT_EQ(skin->get_minHeight(), 23);
    // Square on the left, a one-pixel ring: column 0 is the border, column 1 the fill.
    const Case cases[] = {
        {"up", {{10, 11, 0x333333}, {0, 11, 0xD4D4D4}, {1, 11, lightFill(11, 23), 4}, {19, 11, 0xD4D4D4}}, 1},
        {"over", {{10, 11, kWhite}, {0, 11, 0x518CC6}, {1, 11, 0x4486C7, 6}}, 1},
        {"down", {{10, 11, kWhite}, {0, 11, 0x686868}, {1, 11, 0x8A8A8A, 6}}, 1},
        {"disabled", {{10, 11, fadedOver(0x333333, lightFill(11, 23), 0.5)}, {0, 11, half(0xD4D4D4)}}, 0.5},
        {"open", {{10, 11, 0x000000}, {0, 11, kWhite}, {1, 11, kWhite}}, 1},
    };
    for (const Case& k : cases) {
        showState(skin.get(), k.state, String("combo-box-button-skin-") + k.state);
        expectProbes(k.state, k.probes);
        EXPECT_EQ(skin->get_alpha(), k.alpha) << k.state;
    }
}
