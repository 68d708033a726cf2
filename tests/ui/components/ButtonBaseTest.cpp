// The push button as a user meets it: the pointer moved, pressed and released at stage
// points over a button at (50, 50), 100 × 24, under the vector theme, with the manual
// clock driving auto-repeat.
#include "kit/display/Shape.h"
#include "kit/display/Graphics.h"
#include "kit/events/MouseEvent.h"
#include "tests/ui/components/ButtonSupport.h"
#include "ui/components/Button.h"
#include "ui/events/UIEvent.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/SkinPartUtil.h"
#include "ui/text/Label.h"

using namespace buttontest;

namespace {
// Counts the release hook, which a subclass fills with its action.
class CountingButton : public Button {
public:
    int released = 0;
    // Runs the base hook first, so the button's own release handling stays in place and the count
    // is added on top of it.
    void buttonReleased() override {
        Button::buttonReleased();
        ++released;
    }
};

// The button spans x 50 to 150 and y 50 to 74, so (100, 62) is its centre.
constexpr double kInX = 100, kInY = 62;    // over the button
constexpr double kOutX = 300, kOutY = 200;  // over the empty stage

// Each test starts with a fresh, enabled button already laid out on the stage and an empty log,
// with times counted from the end of SetUp.
class ButtonBaseTest : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        button = place<CountingButton>(50, 50, 100, 24, "OK");
        // These listeners are added at the default priority after the button has been built; the
        // disabled-button test depends on that order.
        log.watch(button.get(), {"buttonDown", "click"});
        log.withTime = true;
        // The log is constructed with the fixture, before the base SetUp switches to the manual
        // clock, so its initial start time must be replaced here or the "@" times would be
        // meaningless.
        log.start = KitClock::now();
    }
    Ref<CountingButton> button;
    // The listeners capture this object's address, so it must stay alive and in place for as long
    // as the button can dispatch.
    EventLog log;
};
}  // namespace

TEST_F(ButtonBaseTest, HoverPressAndReleaseInside) {
    EXPECT_EQ(skinState(button.get()), "up");
    pointer(kInX, kInY);
    EXPECT_EQ(skinState(button.get()), "over");
    EXPECT_TRUE(button->get_hovered());
    press(kInX, kInY);
    // take() empties the log, so each later check sees only what was dispatched since the previous
    // one.
    EXPECT_EQ(log.take(), (std::vector<String>{"buttonDown@0"}));
    EXPECT_EQ(skinState(button.get()), "down");
    // Without autoRepeat a held press fires nothing more.
    wait(200);
    EXPECT_TRUE(log.take().empty());
    release(kInX, kInY);
    EXPECT_EQ(log.take(), (std::vector<String>{"click@200"}));
    EXPECT_EQ(button->released, 1);
    EXPECT_EQ(skinState(button.get()), "over");
    pointer(kOutX, kOutY);
    EXPECT_EQ(skinState(button.get()), "up");
}

TEST_F(ButtonBaseTest, AutoRepeatFollowsThePressInAndOut) {
    button->set_autoRepeat(true);
    press(kInX, kInY);
    // Delay and interval both default to 35, so repeats fall at 70 and 105; the next, at 140, lies
    // beyond the 120 ms waited.
    wait(120);
    // The first repeat comes after repeatDelay + repeatInterval, then every interval.
    EXPECT_EQ(log.take(), (std::vector<String>{"buttonDown@0", "buttonDown@70", "buttonDown@105"}));

    // Dragged out: "over" while captured, and no repeats.
    pointer(kOutX, kOutY);
    EXPECT_EQ(skinState(button.get()), "over");
    wait(200);
    EXPECT_TRUE(log.take().empty());

    // Back in: "buttonDown" at once, and the delay starts again.
    pointer(kInX, kInY);
    EXPECT_EQ(skinState(button.get()), "down");
    // The clock stands at 120 + 200 = 320 on re-entry, so the next repeat is due at 320 + 70 =
    // 390, and the wait ends at 395.
    wait(75);
    EXPECT_EQ(log.take(), (std::vector<String>{"buttonDown@320", "buttonDown@390"}));

    // Switched off while held: the repeats stop at once; on again: they resume.
    button->set_autoRepeat(false);
    wait(100);
    EXPECT_TRUE(log.take().empty());
    button->set_autoRepeat(true);
    // Off from 395 to 495, then a full first delay again: 495 + 70 = 565. The wait ends at 570,
    // which is when the release below is logged.
    wait(75);
    EXPECT_EQ(log.take(), (std::vector<String>{"buttonDown@565"}));

    release(kInX, kInY);
    EXPECT_EQ(log.take(), (std::vector<String>{"click@570"}));
    wait(200);
    EXPECT_TRUE(log.take().empty());
}

TEST_F(ButtonBaseTest, ReleasingOutsideOrLeavingTheStageClicksNothing) {
    // Both passes share one button and one log, so the first must leave neither a capture nor log
    // lines behind for the second.
    for (bool leave : {false, true}) {
        press(kInX, kInY);
        pointer(kOutX, kOutY);
        // Leaving the stage sends no mouse-up, yet it has to end the press just as a release
        // outside does.
        if (leave) leaveStage();
        else release(kOutX, kOutY);
        EXPECT_EQ(skinState(button.get()), "up") << leave;
        EXPECT_FALSE(button->get_mouseCaptured()) << leave;
        EXPECT_EQ(button->released, 0) << leave;
        std::vector<String> lines = log.take();
        // The press itself logged a "buttonDown", so the log isn't empty; only lines beginning
        // with "click" count, whatever time follows.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const String& l) { return l.rfind("click", 0) == 0; }),
                  0)
            << leave;
    }
}

// A press begun on the empty stage doesn't belong to the button: it shows no hover until the mouse
// is released, and that release counts as no click.
TEST_F(ButtonBaseTest, ArrivingWithTheButtonHeldFromElsewhere) {
    press(kOutX, kOutY);
    pointer(kInX, kInY);
    EXPECT_EQ(skinState(button.get()), "up");
    release(kInX, kInY);
    EXPECT_EQ(skinState(button.get()), "over");
    EXPECT_EQ(button->released, 0);
    EXPECT_TRUE(log.take().empty());
}

TEST_F(ButtonBaseTest, ADisabledButtonSwallowsItsClicks) {
    int early = 0, late0 = 0, late1 = 0;
    // Priority 1 runs ahead of the button's own click listener, so this one is reached even while
    // the button is disabled, whether added before or after the switch.
    button->addEventListener("click", closure([&](const DynArgs&) { return Dynamic(++early); }), false, 1);
    button->set_enabled(false);
    settleLayout();
    EXPECT_EQ(skinState(button.get()), "disabled");
    button->addEventListener("click", closure([&](const DynArgs&) { return Dynamic(++late0); }));
    button->addEventListener("click", closure([&](const DynArgs&) { return Dynamic(++late1); }), false, 1);
    pointer(kInX, kInY);
    EXPECT_EQ(skinState(button.get()), "disabled");
    click(kInX, kInY);
    EXPECT_EQ(late0, 0) << "a listener after the button's own never hears the click";
    EXPECT_EQ(late1, 1);
    EXPECT_EQ(early, 1);
    EXPECT_EQ(log.take(), (std::vector<String>{})) << "no buttonDown; the logged click listener runs after the stop";
    EXPECT_EQ(button->released, 1) << "the release hook still runs";

    button->set_enabled(true);
    click(kInX, kInY);
    EXPECT_EQ(late0, 1);
}

TEST_F(ButtonBaseTest, DisablingDuringARepeatingPressStopsTheRepeats) {
    button->set_autoRepeat(true);
    press(kInX, kInY);
    // Long enough for the repeat at 70 but not for the one at 105, so the timer is still running
    // when the button is disabled.
    wait(80);
    EXPECT_EQ(log.take(), (std::vector<String>{"buttonDown@0", "buttonDown@70"}));
    button->set_enabled(false);
    wait(200);
    EXPECT_TRUE(log.take().empty());
    EXPECT_EQ(skinState(button.get()), "disabled");
    // Looked up by field name: the timer must be let go, not merely paused.
    EXPECT_TRUE(button->getField("autoRepeatTimer").isNull());
}

TEST_F(ButtonBaseTest, StickyHighlightingKeepsThePressedLookOutside) {
    button->set_autoRepeat(true);
    button->set_stickyHighlighting(true);
    press(kInX, kInY);
    pointer(kOutX, kOutY);
    EXPECT_EQ(skinState(button.get()), "down");
    // Unlike the plain auto-repeat case, repeats at 70 and 105 go on with the pointer outside; the
    // release there still counts as no click.
    wait(110);
    EXPECT_EQ(log.take(), (std::vector<String>{"buttonDown@0", "buttonDown@70", "buttonDown@105"}));
    release(kOutX, kOutY);
    EXPECT_EQ(skinState(button.get()), "up");
    EXPECT_EQ(button->released, 0);
}

TEST_F(ButtonBaseTest, KeepDownShowsDownWithoutFiring) {
    button->keepDown(true);
    settleLayout();
    EXPECT_EQ(skinState(button.get()), "down");
    pointer(kInX, kInY);
    EXPECT_EQ(skinState(button.get()), "down");
    button->keepDown(false);
    settleLayout();
    // The hover was tracked while the button was kept down, so it shows "over" without another
    // pointer move.
    EXPECT_EQ(skinState(button.get()), "over");
    EXPECT_TRUE(log.take().empty());
}

TEST_F(ButtonBaseTest, TheLabelWaitsForItsPart) {
    auto b = make<Button>();
    b->set_label("Later");
    EXPECT_EQ(b->get_label(), "Later");
    // With no skin yet there is no label part; the button holds the text itself and hands it over
    // once layout has attached the skin.
    EXPECT_EQ(b->labelDisplay, nullptr);
    b->set_width(100);
    b->set_height(24);
    stage()->addChild(b.get());
    settleLayout();
    ASSERT_NE(b->labelDisplay, nullptr);
    EXPECT_EQ(b->labelDisplay->get_text(), "Later");
    b->labelDisplay->set_text("Typed");
    // Once the part exists, the label is read from it, so text changed directly on the part shows
    // through.
    EXPECT_EQ(b->get_label(), "Typed");
    b->set_label("Again");
    EXPECT_EQ(b->labelDisplay->get_text(), "Again");
}

TEST_F(ButtonBaseTest, APlainGraphicSkinGetsTheButtonsOwnLabel) {
    // A Shape has no "labelDisplay" part to offer, which makes the button create a Label as its
    // own child.
    auto shape = make<Shape>();
    shape->get_graphics()->beginFill(0x336699);
    shape->get_graphics()->drawRect(0, 0, 100, 24);
    shape->get_graphics()->endFill();
    auto b = make<Button>();
    b->set_skinName(Dynamic(shape.get()));
    b->set_label("Own");
    b->set_width(100);
    b->set_height(24);
    stage()->addChild(b.get());
    settleLayout();
    Ref<Label> label(dynamic_cast<Label*>(b->labelDisplay.object()));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->get_parent(), b.get());
    EXPECT_EQ(label->get_text(), "Own");
    // Insets of 10 at the sides and 2 above and below: 100 - 20 = 80 wide, 24 - 4 = 20 high.
    EXPECT_EQ(label->get_x(), 10);
    EXPECT_EQ(label->get_y(), 2);
    EXPECT_EQ(label->get_width(), 80);
    EXPECT_EQ(label->get_height(), 20);
    EXPECT_EQ(label->get_textAlign(), "center");
    EXPECT_EQ(label->get_verticalAlign(), "middle");
    EXPECT_EQ(label->get_maxDisplayedLines(), 1);

    // Switched off: gone in the next pass, its text kept; on again: a new label.
    b->set_createLabelIfNeed(false);
    EXPECT_EQ(label->get_parent(), b.get());
    settleLayout();
    EXPECT_EQ(b->labelDisplay, nullptr);
    EXPECT_EQ(label->get_parent(), nullptr);
    EXPECT_EQ(b->get_label(), "Own");
    b->set_createLabelIfNeed(true);
    settleLayout();
    ASSERT_NE(b->labelDisplay, nullptr);
    // The old label is still held by the local reference, so a differing address proves that a new
    // one was made.
    EXPECT_NE(b->labelDisplay.object(), label.get());
    EXPECT_EQ(b->labelDisplay->get_text(), "Own");
}

TEST_F(ButtonBaseTest, ANewButtonByName) {
    Ref<Object> made = ClassRegistry::find("org.zavevuzo.kivUI.components.Button")->create({});
    auto* b = dynamic_cast<Button*>(made.get());
    ASSERT_NE(b, nullptr);
    const struct {
        const char* name;
        Dynamic value;
    } defaults[] = {
        {"autoRepeat", Dynamic(false)},     {"repeatDelay", Dynamic(35)},      {"repeatInterval", Dynamic(35)},
        {"label", Dynamic("")},             {"createLabelIfNeed", Dynamic(true)}, {"stickyHighlighting", Dynamic(false)},
        {"autoMouseEnabled", Dynamic(false)}, {"hovered", Dynamic(false)},     {"mouseCaptured", Dynamic(false)},
    };
    // The name is added to the message because all the defaults share this one check.
    for (const auto& d : defaults) EXPECT_TRUE(Dynamic::looseEquals(made->getField(d.name), d.value)) << d.name;
    EXPECT_FALSE(b->get_mouseChildren());
    EXPECT_TRUE(b->get_buttonMode());
    EXPECT_TRUE(b->get_focusEnabled());
    // Its one skin part, and its theme key.
    Ref<VectorObject> parts = SkinPartUtil::getSkinParts(b);
    ASSERT_EQ(parts->length(), 1);
    EXPECT_EQ(parts->items[0].toString(), "labelDisplay");
    EXPECT_EQ(made->callMethod("get_hostComponentKey", {}).asClass(), Button::staticClass());
    // Members work by name too.
    made->setField("label", Dynamic("byName"));
    EXPECT_EQ(b->get_label(), "byName");
    made->callMethod("keepDown", {Dynamic(true)});
    // This button never joins the stage, so the state is asked of the button itself rather than
    // read from a skin.
    EXPECT_EQ(made->callMethod("getCurrentSkinState", {}).toString(), "down");
}
