// The check box and radio button skins drawn headless in their eight states over white:
// one picture per state, probes at the box, its bottom line and the mark.
#include <gtest/gtest.h>
#include "kit/display/Graphics.h"
#include "kit/events/MouseEvent.h"
#include "runtime/Bind.h"
#include "tests/ui/skins/SkinPictureSupport.h"
#include "ui/skins/vector/CheckBoxSkin.h"
#include "ui/skins/vector/RadioButtonSkin.h"
#include "ui/text/Label.h"

using namespace skinpicture;

namespace {
class CheckBoxSkinsTest : public ::testing::Test {
protected:
    void SetUp() override { clearUiTestStage(); }
    void TearDown() override { clearUiTestStage(); }
    template <class S>
    Ref<S> show(double w, double h) {
        auto skin = showSkin<S>(w, h);
        skin->labelDisplay->set_text("Choice");
        return skin;
    }
};

constexpr int kCheckBoxSkinsWhite = 0xFFFFFF;
constexpr int kNoMark = -1;

struct CheckBoxSkinsLook {
    const char* state;
    int border, bottomLine, fillTop, fillBottom;
    int mark;  // the mark's colour, or kNoMark
    double alpha;
    // The colour at a pixel of row y inside the mark: the mark, else the box's gradient,
    // which runs from y 4 to 16 in a 20 pixels high skin.
    int gradient(int y) const {
        Rgb c = mix(fillTop, fillBottom, (y + 0.5 - 4) / 12);
        return (c.r << 16) | (c.g << 8) | c.b;
    }
    // As shown: the mark lies over the gradient, each faded on its own.
    int markOver(int y) const { return mark == kNoMark ? faded(gradient(y), alpha) : fadedOver(mark, gradient(y), alpha); }
};
const CheckBoxSkinsLook kLooks[] = {
    {"up", 0xD4D4D4, 0xBCBCBC, 0xFAFAFA, 0xEAEAEA, kNoMark, 1},
    {"over", 0x518CC6, 0x2A65A0, 0x589ADB, 0x3173B4, kNoMark, 1},
    {"down", 0x686868, 0x656565, 0x777777, 0x9B9B9B, kNoMark, 1},
    {"disabled", 0xD4D4D4, 0xBCBCBC, 0xFAFAFA, 0xEAEAEA, kNoMark, 0.5},
    {"upAndSelected", 0xD4D4D4, 0xBCBCBC, 0xFAFAFA, 0xEAEAEA, 0x777777, 1},
    {"overAndSelected", 0x518CC6, 0x2A65A0, 0x589ADB, 0x3173B4, kCheckBoxSkinsWhite, 1},
    {"downAndSelected", 0x686868, 0x656565, 0x777777, 0x9B9B9B, kCheckBoxSkinsWhite, 1},
    {"disabledAndSelected", 0x686868, 0x656565, 0x777777, 0x9B9B9B, kCheckBoxSkinsWhite, 0.5},
};

int checkBoxSkinsShown(int color, double alpha) { return faded(color, alpha); }
}  // namespace

TEST_F(CheckBoxSkinsTest, CheckBoxStates) {
    auto skin = show<CheckBoxSkin>(80, 20);
    unsigned labelColor = skin->labelDisplay->get_textColor();
    for (const CheckBoxSkinsLook& k : kLooks) {
        showState(skin.get(), k.state, String("check-box-skin-") + k.state);
        // The 14 x 14 box sits at top 3 (20 - 14 halved); its ring is one pixel wide.
        expectProbes(k.state, {{0, 10, checkBoxSkinsShown(k.border, k.alpha)},
                               {1, 10, faded(k.gradient(10), k.alpha), 6},
                               {13, 10, checkBoxSkinsShown(k.border, k.alpha)},
                               {12, 10, faded(k.gradient(10), k.alpha), 6},
                               {7, 3, checkBoxSkinsShown(k.border, k.alpha)},
                               {7, 16, fadedOver(k.bottomLine, k.border, k.alpha)},
                               {6, 12, k.markOver(12), 6},
                               {14, 10, kCheckBoxSkinsWhite},
                               {7, 2, kCheckBoxSkinsWhite}});
        EXPECT_EQ(skin->get_alpha(), k.alpha) << k.state;
        // The label keeps the text component's colour in every state.
        EXPECT_EQ(skin->labelDisplay->get_textColor(), labelColor) << k.state;
    }
    EXPECT_EQ(skin->labelDisplay->get_x(), 16);
    EXPECT_EQ(skin->labelDisplay->get_width(), 64);
}

TEST_F(CheckBoxSkinsTest, RadioButtonStates) {
    auto skin = show<RadioButtonSkin>(80, 20);
    for (const CheckBoxSkinsLook& k : kLooks) {
        showState(skin.get(), k.state, String("radio-button-skin-") + k.state);
        // A circle with a one-pixel ring, anti-aliased along the curve (within 10): the box's
        // corners stay white; the dot of radius 3 sits at (7, 10).
        expectProbes(k.state, {{0, 10, checkBoxSkinsShown(k.border, k.alpha), 10},
                               {1, 10, faded(k.gradient(10), k.alpha), 10},
                               {7, 3, checkBoxSkinsShown(k.border, k.alpha), 10},
                               {7, 4, faded(k.gradient(4), k.alpha), 10},
                               {0, 3, kCheckBoxSkinsWhite},
                               {13, 16, kCheckBoxSkinsWhite},
                               {6, 9, k.markOver(9), 6}});
    }
}

TEST_F(CheckBoxSkinsTest, TheBoxIsCentredVertically) {
    const struct {
        double height;
        int top;
    } cases[] = {{14, 0}, {15, 1}, {20, 3}, {10, 0}};
    for (const auto& c : cases) {
        auto skin = make<CheckBoxSkin>();
        skin->set_currentState("up");
        skin->updateDisplayList(80, c.height);
        // The border's rectangle is the first shape after the hit area.
        bool found = false;
        for (const GraphicsCommand& g : skin->get_graphics()->commandList().commands)
            if (g.op == GraphicsCommand::Rect && g.v[2] == 14) {
                EXPECT_EQ(g.v[1], c.top) << "height " << c.height;
                found = true;
                break;
            }
        EXPECT_TRUE(found) << "height " << c.height;
    }
}

TEST_F(CheckBoxSkinsTest, AnUnknownStateDrawsOnlyTheHitArea) {
    auto skin = show<CheckBoxSkin>(80, 20);
    showState(skin.get(), "disabled", "");
    allowState(skin.get(), "checked");
    showState(skin.get(), "checked", "check-box-skin-unknown-state");
    EXPECT_EQ(skin->get_alpha(), 1);
    expectProbes("unknown", {{0, 10, kCheckBoxSkinsWhite}, {6, 12, kCheckBoxSkinsWhite}});
}

// A press anywhere in the skin's rectangle, also between box and label, reaches the skin.
TEST_F(CheckBoxSkinsTest, TheWholeRectangleTakesThePointer) {
    auto skin = show<CheckBoxSkin>(80, 20);
    showState(skin.get(), "up", "");
    int presses = 0;
    skin->addEventListener(MouseEvent::MOUSE_DOWN, closure([&](const DynArgs&) {
                               ++presses;
                               return Dynamic();
                           }));
    Stage* stage = uiTestStage();
    for (auto [x, y] : {std::pair{15.0, 1.0}, {40.0, 10.0}, {79.0, 19.0}}) {
        stage->queueMouseDown(x, y);
        stage->queueMouseUp(x, y);
        stage->frame();
    }
    EXPECT_EQ(presses, 3);
    stage->queueMouseDown(81, 10);
    stage->frame();
    EXPECT_EQ(presses, 3);
}
