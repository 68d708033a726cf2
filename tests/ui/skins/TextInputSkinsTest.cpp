// The text input, text area and combo-box text input skins drawn headless over white in
// their states: the frame and its darker top row, the white inside, half alpha when
// disabled, and the grey prompt only in the prompt states.
#include <gtest/gtest.h>
#include "tests/ui/skins/SkinPictureSupport.h"
#include "ui/components/EditableText.h"
#include "ui/core/Injector.h"
#include "ui/core/Theme.h"
#include "ui/skins/themes/VectorTheme.h"
#include "ui/skins/vector/ComboBoxTextInputSkin.h"
#include "ui/skins/vector/TextAreaSkin.h"
#include "ui/skins/vector/TextInputSkin.h"
#include "ui/text/Label.h"

using namespace skinpicture;

namespace {
class TextInputSkinsTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearUiTestStage();
        // The text area's scroller wears the theme's skin.
        Injector::mapClass(Dynamic(Theme::staticClass()), Dynamic(VectorTheme::staticClass()));
    }
    void TearDown() override { clearUiTestStage(); }
    template <class S>
    Ref<S> show(double w, double h) {
        return showSkin<S>(w, h);
    }
};

// The darkest pixel brightness in a box.
int darkest(int x0, int y0, int x1, int y1) {
    int d = 255;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) d = std::min(d, brightness(pixelAt(x, y)));
    return d;
}

struct FieldState {
    const char* state;
    bool prompt;
    double alpha;
};
const FieldState kStates[] = {
    {"normal", false, 1},
    {"disabled", false, 0.5},
    {"normalWithPrompt", true, 1},
    {"disabledWithPrompt", true, 0.5},
};

// Frame probes of the text field look at w x h.
void expectField(const String& what, int w, int h, double alpha) {
    auto c = [&](int colour) { return alpha < 1 ? faded(colour, alpha) : colour; };
    // The top row is the darker line over the frame; faded, the frame shows through it.
    int top = alpha < 1 ? fadedOver(0xBCBCBC, 0xD4D4D4, alpha) : 0xBCBCBC;
    expectProbes(what, {{w / 2, 0, top},
                        {w / 2, 1, c(0xD4D4D4)},
                        {0, h / 2, c(0xD4D4D4)},
                        {w - 1, h / 2, c(0xD4D4D4)},
                        {w / 2, h - 1, c(0xD4D4D4)},
                        {w / 2, h / 2, 0xFFFFFF}});
}
}  // namespace

TEST_F(TextInputSkinsTest, TextInputSkinStates) {
    auto skin = show<TextInputSkin>(100, 22);
    EXPECT_EQ(skin->get_minHeight(), 22);
    ASSERT_TRUE(skin->textDisplay);
    EXPECT_FALSE(skin->textDisplay->get_multiline());
    EXPECT_EQ(skin->textDisplay->get_widthInChars(), 10);
    for (const FieldState& s : kStates) {
        skin->set_currentState(s.state);
        if (skin->promptDisplay) skin->promptDisplay->set_text("提示文字");
        paintStage();
        savePicture(String("text-input-") + s.state);
        expectField(s.state, 100, 22, s.alpha);
        EXPECT_EQ(skin->get_alpha(), s.alpha) << s.state;
        // The grey prompt shows in the prompt states only.
        int d = darkest(2, 3, 60, 19);
        if (s.prompt) {
            EXPECT_LT(d, 0xF0) << s.state;
            EXPECT_GT(d, 0x60) << s.state;  // grey, not black
        } else {
            EXPECT_GE(d, 0xFD) << s.state;
        }
    }
    // Made once, kept out of the normal state, the same label back in a prompt state.
    Label* made = skin->promptDisplay.get();
    ASSERT_TRUE(made);
    skin->set_currentState("normal");
    EXPECT_FALSE(skin->contains(made));
    skin->set_currentState("normalWithPrompt");
    EXPECT_EQ(skin->promptDisplay.get(), made);
    EXPECT_EQ(skin->getElementIndex(made), skin->get_numElements() - 1);
}

TEST_F(TextInputSkinsTest, TextAreaSkinStates) {
    auto skin = show<TextAreaSkin>(120, 60);
    ASSERT_TRUE(skin->scroller);
    ASSERT_TRUE(skin->textDisplay);
    EXPECT_EQ(skin->textDisplay->get_heightInLines(), 10);
    EXPECT_TRUE(skin->textDisplay->get_multiline());
    EXPECT_TRUE(skin->textDisplay->get_clipAndEnableScrolling());
    for (const FieldState& s : kStates) {
        skin->set_currentState(s.state);
        if (skin->promptDisplay) skin->promptDisplay->set_text("提示文字");
        paintStage();
        savePicture(String("text-area-") + s.state);
        expectField(s.state, 120, 60, s.alpha);
        int d = darkest(2, 2, 60, 18);
        if (s.prompt) EXPECT_LT(d, 0xF0) << s.state;
        else EXPECT_GE(d, 0xFD) << s.state;
    }
    EXPECT_EQ(skin->promptDisplay->get_y(), 1);
}

TEST_F(TextInputSkinsTest, ComboBoxTextInputSkinIsRoundedOnTheLeftOnly) {
    auto skin = show<ComboBoxTextInputSkin>(100, 22);
    savePicture("combo-box-text-input");
    // Row and column 1 hold the ring's anti-aliased left and top edge: probed elsewhere.
    expectProbes("normal", {{99, 10, 0xD4D4D4},
                            {50, 21, 0xBCBCBC},
                            {99, 21, 0xBCBCBC},  // square on the right: the line runs to the end
                            {50, 10, 0xFFFFFF}});
    EXPECT_GE(brightness(pixelAt(1, 21)), 0xE8);  // the rounded left corner leaves white
    VectorSkin::set_cornerRadius(0);
    skin->invalidateDisplayList();
    paintStage();
    savePicture("combo-box-text-input-square");
    EXPECT_LT(brightness(pixelAt(1, 21)), 0xE0);  // square everywhere
}
