// The spinner as a user meets it: a skin of two buttons (the theme's push buttons) at the
// right of a spinner at (20, 20), 80 × 24; clicks and holds on the buttons at stage points,
// the manual clock driving the repeats.
#include "tests/ui/components/ButtonSupport.h"
#include "tests/ui/components/StepperTestSkins.h"
#include "ui/components/Spinner.h"
#include "ui/core/SkinPartUtil.h"

using namespace buttontest;

namespace {
// Stage points over the two buttons of the test skin.
constexpr double kSpinnerUpX = 90, kSpinnerUpY = 25;
constexpr double kDownX = 90, kDownY = 39;

class SpinnerTest : public ButtonTest {
protected:
    Ref<Spinner> spinner(const Dynamic& skin = Dynamic(SpinnerTestSkin::staticClass())) {
        auto s = make<Spinner>();
        s->set_skinName(skin);
        s->set_x(20);
        s->set_y(20);
        s->set_width(80);
        s->set_height(24);
        stage()->addChild(s.get());
        settleLayout();
        log.watch(s.get(), {"change"});
        return s;
    }
    EventLog log;
};
}  // namespace

TEST_F(SpinnerTest, ButtonsStepAndWrapOnlyFromExactlyAnEnd) {
    const struct {
        double min, max, step, start;
        bool wrap, up;
        double want;
        bool change;
    } cases[] = {
        // No wrap: the ends hold and say nothing.
        {0, 100, 1, 100, false, true, 100, false},
        {0, 100, 1, 0, false, false, 0, false},
        {0, 100, 1, 50, false, true, 51, true},
        {0, 100, 1, 50, false, false, 49, true},
        // Wrap from exactly an end.
        {0, 100, 1, 100, true, true, 0, true},
        {0, 100, 1, 0, true, false, 100, true},
        // Below the end a wrapping spinner takes its own step, which stops at the end.
        {0, 100, 3, 99, true, true, 100, true},
        {-10, 10, 3, -7, true, false, -10, true},
        // A zero step changes nothing, unless a wrap applies.
        {0, 100, 0, 50, false, true, 50, false},
        {0, 100, 0, 50, true, true, 50, false},
        {0, 100, 0, 100, true, true, 0, true},
    };
    for (const auto& c : cases) {
        clearUiTestStage();
        auto s = spinner();
        s->set_minimum(c.min);
        s->set_maximum(c.max);
        s->set_stepSize(c.step);
        s->set_value(c.start);
        s->set_allowValueWrap(c.wrap);
        settleLayout();
        ASSERT_EQ(s->get_value(), c.start);
        // Values set from code say nothing.
        EXPECT_TRUE(log.take().empty());
        c.up ? click(kSpinnerUpX, kSpinnerUpY) : click(kDownX, kDownY);
        EXPECT_EQ(s->get_value(), c.want) << c.start << (c.up ? " up" : " down") << " wrap " << c.wrap;
        EXPECT_EQ(log.take(), c.change ? std::vector<String>{"change"} : std::vector<String>{})
            << c.start << (c.up ? " up" : " down");
        // The wrap waited for the properties pass, yet read back at once.
        if (c.wrap) {
            click(c.up ? kSpinnerUpX : kDownX, c.up ? kSpinnerUpY : kDownY);
            log.take();
        }
    }
}

TEST_F(SpinnerTest, HoldingAButtonStepsOnEachRepeatWithOneChangePerChangedValue) {
    auto s = spinner();
    s->set_maximum(5);
    settleLayout();
    log.withTime = true;
    log.start = KitClock::now();
    press(kSpinnerUpX, kSpinnerUpY);
    // The press steps at once; the repeats come after the delay, then at every interval.
    EXPECT_EQ(s->get_value(), 1);
    wait(35 + 35 * 2);
    EXPECT_EQ(s->get_value(), 3);
    wait(35 * 5);
    release(kSpinnerUpX, kSpinnerUpY);
    // The steps at the maximum changed nothing and said nothing.
    EXPECT_EQ(s->get_value(), 5);
    EXPECT_EQ(log.take(), (std::vector<String>{"change@0", "change@70", "change@105", "change@140", "change@175"}));
    // Released, it stops.
    wait(200);
    EXPECT_EQ(s->get_value(), 5);
    EXPECT_TRUE(log.take().empty());
    // Down again, wrapping through the minimum while held.
    s->set_allowValueWrap(true);
    s->set_value(1);
    settleLayout();
    log.start = KitClock::now();
    press(kDownX, kDownY);
    wait(35 + 35 * 2);
    release(kDownX, kDownY);
    EXPECT_EQ(s->get_value(), 4);
    EXPECT_EQ(log.take(), (std::vector<String>{"change@0", "change@70", "change@105"}));
}

TEST_F(SpinnerTest, ASkinWithOneButtonAndNoSkinAtAll) {
    auto s = spinner(Dynamic(IncrementOnlyTestSkin::staticClass()));
    EXPECT_EQ(s->decrementButton, nullptr);
    ASSERT_NE(s->incrementButton, nullptr);
    EXPECT_TRUE(s->incrementButton->get_autoRepeat());
    click(kSpinnerUpX, kSpinnerUpY);
    EXPECT_EQ(s->get_value(), 1);
    EXPECT_EQ(log.take(), std::vector<String>{"change"});
    // The theme has no spinner skin: a bare spinner still holds its range.
    auto bare = make<Spinner>();
    stage()->addChild(bare.get());
    bare->set_value(250);
    settleLayout();
    EXPECT_EQ(bare->get_skin(), nullptr);
    EXPECT_EQ(bare->get_value(), 100);
    bare->changeValueByStep(false);
    EXPECT_EQ(bare->get_value(), 99);
}

TEST_F(SpinnerTest, ASwappedSkinsButtonsNoLongerStepIt) {
    auto s = spinner();
    Ref<Button> oldUp = s->incrementButton;
    s->set_skinName(Dynamic(IncrementOnlyTestSkin::staticClass()));
    settleLayout();
    ASSERT_NE(s->incrementButton, oldUp);
    // The old button, put on the stage by the application, steps nothing any more.
    oldUp->set_x(200);
    oldUp->set_y(200);
    stage()->addChild(oldUp.get());
    settleLayout();
    click(210, 205);
    EXPECT_EQ(s->get_value(), 0);
    click(kSpinnerUpX, kSpinnerUpY);
    EXPECT_EQ(s->get_value(), 1);
    EXPECT_EQ(log.take(), std::vector<String>{"change"});
}

TEST_F(SpinnerTest, KeyAndPartsByName) {
    auto s = make<Spinner>();
    EXPECT_EQ(s->get_hostComponentKey().asClass(), ClassRegistry::find("org.zavevuzo.kivUI.components.Spinner"));
    Ref<VectorObject> parts = SkinPartUtil::getSkinParts(s.get());
    ASSERT_TRUE(parts);
    std::vector<String> names;
    for (const Dynamic& n : parts->items) names.push_back(n.toString());
    EXPECT_EQ(names, (std::vector<String>{"decrementButton", "incrementButton"}));
    EXPECT_FALSE(s->getField("allowValueWrap").toBool());
    s->setField("allowValueWrap", Dynamic(true));
    EXPECT_TRUE(s->get_allowValueWrap());
}
