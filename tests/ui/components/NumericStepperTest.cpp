// The numeric stepper as a user meets it: a stepper at (20, 20), 80 × 24, whose test skin
// puts a text input on the left and the two buttons on the right; the field is clicked,
// typed into and left, keys are pressed and released, the buttons clicked.
#include <cmath>
#include "runtime/Function.h"
#include "tests/ui/PictureSupport.h"
#include "tests/ui/components/ButtonSupport.h"
#include "tests/ui/components/StepperTestSkins.h"
#include "ui/components/EditableText.h"
#include "ui/components/NumericStepper.h"
#include "ui/core/SkinPartUtil.h"

using namespace buttontest;

namespace {
constexpr double kFieldX = 40, kFieldY = 32;
constexpr double kUpX = 90, kUpY = 25;
constexpr double kAwayX = 220, kAwayY = 161;  // another text input, to leave the field for

void numericStepperKey(int code, Stage::Modifiers m = {}) {
    stage()->setModifiers(m);
    stage()->queueKeyDown(code);
    stage()->processInput();
    stage()->queueKeyUp(code);
    stage()->processInput();
    stage()->setModifiers({});
    settleLayout();
}
void numericStepperType(const String& text) {
    stage()->queueTextInput(text);
    stage()->processInput();
    settleLayout();
}
// Into the field, everything selected, the text typed over it.
void typeIntoField(const String& text) {
    click(kFieldX, kFieldY);
    numericStepperKey(65, {true, false, false});  // ctrl+A
    numericStepperType(text);
}

Ref<Function> fn(std::function<Dynamic(const DynArgs&)> f) { return make<Closure>(std::move(f)); }

class NumericStepperTest : public ButtonTest {
protected:
    Ref<NumericStepper> stepper(const Dynamic& skin = Dynamic(StepperTestSkin::staticClass()),
                                const std::function<void(NumericStepper*)>& before = {}) {
        auto s = make<NumericStepper>();
        if (!skin.isNull()) s->set_skinName(skin);
        if (before) before(s.get());
        s->set_x(20);
        s->set_y(20);
        s->set_width(80);
        s->set_height(24);
        stage()->addChild(s.get());
        other = make<TextInput>();
        other->set_x(200);
        other->set_y(150);
        other->set_width(100);
        other->set_height(22);
        stage()->addChild(other.get());
        settleLayout();
        log.watch(s.get(), {"change", "valueCommit"});
        return s;
    }
    static String shown(NumericStepper* s) { return s->textDisplay->get_text(); }
    EventLog log;
    Ref<TextInput> other;
};
}  // namespace

TEST_F(NumericStepperTest, TheFieldIsAsWideAsTheWidestValue) {
    const struct {
        double min, max, step;
        bool unit;
        double chars;
    } cases[] = {
        {0, 100, 1, false, 3},   // 101
        {-100, 10, 1, false, 4},  // -100 itself, wider than -99
        {0, 9, 1, false, 2},      // 10
        {0, 100, 1, true, 6},     // "101 千克": six characters, ten bytes
    };
    for (const auto& c : cases) {
        clearUiTestStage();
        auto s = stepper(Dynamic(StepperTestSkin::staticClass()), [&](NumericStepper* n) {
            n->set_minimum(c.min);
            n->set_maximum(c.max);
            n->set_stepSize(c.step);
            if (c.unit)
                n->set_valueFormatFunction(fn([](const DynArgs& a) { return Dynamic(a[0].toString() + " 千克"); }));
        });
        EXPECT_EQ(s->textDisplay->get_widthInChars(), c.chars) << c.min << ".." << c.max << (c.unit ? " kg" : "");
        EXPECT_EQ(shown(s.get()), c.unit ? "0 千克" : "0");
        EXPECT_EQ(s->textDisplay->get_restrict().toString(), "0-9\\-\\.\\,");
    }
}

TEST_F(NumericStepperTest, TypedValuesCommitOnEnterAndOnLeavingTheField) {
    auto s = stepper();
    // Enter: the field loses the focus and the value is taken in.
    typeIntoField("42");
    EXPECT_EQ(s->get_value(), 0);
    numericStepperKey(13);
    EXPECT_EQ(s->get_value(), 42);
    EXPECT_EQ(stage()->get_focus(), nullptr);
    EXPECT_EQ(log.take(), std::vector<String>{"change"});

    const struct {
        double max, before;
        const char* typed;
        double want;
        const char* text;
        const char* event;  // "" for none
    } cases[] = {
        {100, 42, "150", 100, "100", "change"},       // clamped
        {100, 100, "150", 100, "100", "valueCommit"},  // clamped onto the same value
        {100, 7, "7.0000001", 7, "7", "valueCommit"},  // longer text, same value: rewritten
        {100, 7, "7", 7, "7", ""},                     // the same value, nothing to do
        {100, 42, "", 0, "0", "change"},               // empty reads 0
        {100, 42, "1,000", 0, "0", "change"},          // no number: 0
        {100, 42, "12.6", 13, "13", "change"},         // snapped
    };
    for (const auto& c : cases) {
        s->set_maximum(c.max);
        s->set_value(c.before);
        settleLayout();
        ASSERT_EQ(shown(s.get()), floatToText(c.before));
        typeIntoField(c.typed);
        click(kAwayX, kAwayY);
        EXPECT_EQ(s->get_value(), c.want) << c.typed;
        EXPECT_EQ(shown(s.get()), c.text) << c.typed;
        EXPECT_EQ(log.take(), *c.event ? std::vector<String>{c.event} : std::vector<String>{}) << c.typed;
    }
    // An empty field with a minimum above 0 gives the minimum.
    s->set_minimum(10);
    s->set_value(50);
    settleLayout();
    typeIntoField("");
    numericStepperKey(8);  // backspace over the selection
    numericStepperKey(13);
    EXPECT_EQ(s->get_value(), 10);
    EXPECT_EQ(shown(s.get()), "10");
    EXPECT_EQ(log.take(), std::vector<String>{"change"});
}

TEST_F(NumericStepperTest, AButtonStepsFromAHalfTypedValue) {
    auto s = stepper();
    s->set_value(20);
    settleLayout();
    typeIntoField("5");
    EXPECT_EQ(s->get_value(), 20);
    click(kUpX, kUpY);
    EXPECT_EQ(s->get_value(), 6);
    EXPECT_EQ(shown(s.get()), "6");
    EXPECT_FALSE(log.take().empty());
    // Holding the button steps on from there, the text following every step.
    press(kUpX, kUpY);
    wait(70);
    release(kUpX, kUpY);
    EXPECT_EQ(s->get_value(), 8);
    EXPECT_EQ(shown(s.get()), "8");
    EXPECT_EQ(log.take(), (std::vector<String>{"change", "change"}));
}

TEST_F(NumericStepperTest, FormatAndParseFunctions) {
    auto s = stepper();
    s->set_valueFormatFunction(fn([](const DynArgs& a) { return Dynamic(a[0].toString() + " kg"); }));
    s->set_value(5);
    settleLayout();
    EXPECT_EQ(shown(s.get()), "5 kg");
    EXPECT_EQ(s->textDisplay->get_widthInChars(), 6);
    // Without a parse function the shown text reads as no number: 0.
    click(kFieldX, kFieldY);
    click(kAwayX, kAwayY);
    EXPECT_EQ(s->get_value(), 0);
    EXPECT_EQ(shown(s.get()), "0 kg");
    log.take();
    // A parse function reads it back; setting one re-commits the text without "change".
    s->set_value(5);
    settleLayout();
    s->textDisplay->set_text("9 kg");
    s->set_valueParseFunction(fn([](const DynArgs& a) { return Dynamic(std::atof(a[0].toString().c_str())); }));
    settleLayout();
    EXPECT_EQ(s->get_value(), 9);
    EXPECT_TRUE(log.take().empty());
    // A parse function answering null commits 0.
    s->set_valueParseFunction(fn([](const DynArgs&) { return Dynamic(); }));
    settleLayout();
    EXPECT_EQ(s->get_value(), 0);
    s->set_value(5);
    settleLayout();
    typeIntoField("33");
    numericStepperKey(13);
    EXPECT_EQ(s->get_value(), 0);
    EXPECT_EQ(shown(s.get()), "0 kg");
    EXPECT_EQ(log.take(), std::vector<String>{"change"});
}

TEST_F(NumericStepperTest, FocusSelectsTheTextAndDisablingReachesTheInput) {
    auto s = stepper();
    s->set_value(64);
    settleLayout();
    s->setFocus();
    auto* element = dynamic_cast<EditableText*>(s->textDisplay->textDisplay.get());
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(stage()->get_focus(), element->textField.get());
    EXPECT_EQ(element->get_selectionBeginIndex(), 0);
    EXPECT_EQ(element->get_selectionEndIndex(), 2);
    // Typing replaces the selection.
    numericStepperType("3");
    numericStepperKey(13);
    EXPECT_EQ(s->get_value(), 3);
    s->set_enabled(false);
    settleLayout();
    EXPECT_FALSE(s->textDisplay->get_enabled());
    // A disabled field takes no typing.
    click(kFieldX, kFieldY);
    numericStepperType("9");
    EXPECT_EQ(shown(s.get()), "3");
    s->set_enabled(true);
    EXPECT_TRUE(s->textDisplay->get_enabled());
}

TEST_F(NumericStepperTest, WithoutTheInputValuesFocusAndValidationStillWork) {
    for (const Dynamic& skin : {Dynamic(), Dynamic(SpinnerTestSkin::staticClass())}) {
        clearUiTestStage();
        // Everything the input would take, set before there is one.
        auto s = stepper(skin, [](NumericStepper* n) {
            n->set_maxChars(4);
            n->set_maximum(50);
            n->set_stepSize(5);
            n->set_valueFormatFunction(fn([](const DynArgs& a) { return Dynamic(a[0].toString() + "%"); }));
            n->set_valueParseFunction(fn([](const DynArgs& a) { return Dynamic(std::atof(a[0].toString().c_str())); }));
        });
        EXPECT_EQ(s->textDisplay, nullptr);
        s->set_value(23);
        settleLayout();
        EXPECT_EQ(s->get_value(), 25);
        s->setFocus();
        EXPECT_EQ(stage()->get_focus(), s.get());
        if (!skin.isNull()) {
            click(kUpX, kUpY);
            EXPECT_EQ(s->get_value(), 30);
            EXPECT_EQ(log.take(), std::vector<String>{"change"});
        }
        // A skin with the input arriving later takes every pending setting at once.
        s->set_skinName(Dynamic(StepperTestSkin::staticClass()));
        settleLayout();
        ASSERT_NE(s->textDisplay, nullptr);
        EXPECT_EQ(shown(s.get()), skin.isNull() ? "25%" : "30%");
        EXPECT_EQ(s->textDisplay->get_maxChars(), 4);
        EXPECT_EQ(s->textDisplay->get_widthInChars(), 3);  // "50%", "55%"
        EXPECT_EQ(s->get_value(), skin.isNull() ? 25 : 30);
    }
}

TEST_F(NumericStepperTest, AReplacedInputNoLongerCommits) {
    auto s = stepper();
    s->set_value(50);
    settleLayout();
    Ref<TextInput> old = s->textDisplay;
    s->set_skinName(Dynamic(OtherStepperTestSkin::staticClass()));
    settleLayout();
    ASSERT_NE(s->textDisplay, old);
    // The new field holds a text the stepper has not taken in yet.
    s->textDisplay->set_text("33");
    // The application shows the old field elsewhere; the user types there and leaves it.
    old->set_x(200);
    old->set_y(100);
    old->set_width(80);
    old->set_height(22);
    stage()->addChild(old.get());
    settleLayout();
    click(220, 110);
    numericStepperType("7");
    numericStepperKey(13);
    // Enter leaves a plain field focused.
    EXPECT_EQ(stage()->get_focus(), dynamic_cast<EditableText*>(old->textDisplay.get())->textField.get());
    click(kAwayX, kAwayY);
    EXPECT_EQ(s->get_value(), 50);
    EXPECT_TRUE(log.take().empty());
}

TEST_F(NumericStepperTest, KeyAndPartsByName) {
    auto s = make<NumericStepper>();
    EXPECT_EQ(s->get_hostComponentKey().asClass(),
              ClassRegistry::find("org.zavevuzo.kivUI.components.NumericStepper"));
    std::vector<String> names;
    for (const Dynamic& n : SkinPartUtil::getSkinParts(s.get())->items) names.push_back(n.toString());
    EXPECT_EQ(names, (std::vector<String>{"decrementButton", "incrementButton", "textDisplay"}));
    // The constructor's maximum counts as a change.
    EXPECT_TRUE(s->getField("maxChanged_").toBool());
    EXPECT_EQ(s->getField("maxChars").toInt(), 0);
}

TEST_F(NumericStepperTest, PictureWithTheTestSkin) {
    auto s = stepper();
    s->set_value(5);
    auto off = make<NumericStepper>();
    off->set_skinName(Dynamic(StepperTestSkin::staticClass()));
    off->set_x(20);
    off->set_y(60);
    off->set_width(80);
    off->set_height(24);
    off->set_value(7);
    off->set_enabled(false);
    stage()->addChild(off.get());
    paintUiStage();
    savePicture(uiTestStage(), "numeric-stepper");
    // The field's frame on the left, white inside, the value written dark.
    EXPECT_TRUE(near(pixelAt(uiTestStage(), 20, 32), rgb(0xD4D4D4)));
    EXPECT_TRUE(near(pixelAt(uiTestStage(), 78, 32), rgb(0xFFFFFF)));
    auto darkest = [](int x0, int y0, int x1, int y1) {
        int d = 255;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Rgb c = pixelAt(uiTestStage(), x, y);
                d = std::min(d, std::max(c.r, std::max(c.g, c.b)));
            }
        return d;
    };
    const int text = darkest(21, 22, 40, 42);
    EXPECT_LT(text, 160);
    // Disabled, the field and its text fade.
    const int faded = darkest(21, 62, 40, 82);
    EXPECT_GT(faded, text + 40);
    EXPECT_LT(faded, 240);
}
