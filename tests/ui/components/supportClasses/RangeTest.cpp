// The numeric range: assignments recorded and committed together in the properties pass,
// bounds corrected, values clamped and snapped from the minimum, the snap interval
// following the step size until it is set, and the steps.
#include <gtest/gtest.h>
#include <cmath>
#include "tests/ui/UiTestStage.h"
#include "ui/components/supportClasses/Range.h"

namespace {

class RangeTest : public ::testing::Test {
protected:
    // Clearing before and after keeps a component left by another test out of this one's passes.
    void SetUp() override { clearUiTestStage(); }
    void TearDown() override { clearUiTestStage(); }
    // A range on the stage with its first pass done.
    static Ref<Range> shown(double min = 0, double max = 100) {
        auto r = make<Range>();
        r->set_minimum(min);
        r->set_maximum(max);
        uiTestStage()->addChild(r.get());
        settleLayout();
        return r;
    }
};

TEST_F(RangeTest, StartsWithItsDefaultsAndTakesFocus) {
    auto r = make<Range>();
    EXPECT_EQ(r->get_minimum(), 0);
    EXPECT_EQ(r->get_maximum(), 100);
    EXPECT_EQ(r->get_value(), 0);
    EXPECT_EQ(r->get_stepSize(), 1);
    EXPECT_EQ(r->get_snapInterval(), 1);
    EXPECT_TRUE(r->get_focusEnabled());
}

TEST_F(RangeTest, CommittedValuesAreClampedAndSnappedFromTheMinimum) {
    // 2^40 is far beyond a 32-bit integer, yet a double still holds it exactly, along with its
    // halves, so the expected values below are exact.
    const double big = std::ldexp(1.0, 40);
    struct Case {
        const char* name;
        double min, max, interval, value, want;
    };
    // Steps are counted from the minimum: from 10 by 3 the valid values are 10, 13, 16 and 19, and
    // the maximum 20 counts as valid too. So 19.6 goes to 20, which is nearer than 19. In the same
    // way 12.34 by 2.5 lies between 10 and 12.5 and goes to 12.5.
    const Case cases[] = {
        {"half goes up", 0, 100, 1, 2.5, 3},
        {"below half goes down", 0, 100, 1, 2.4999, 2},
        {"above the maximum", 0, 100, 1, 150, 100},
        {"below the minimum", 0, 100, 1, -5, 0},
        {"a multiple of 3 from 10", 10, 20, 3, 19, 19},
        {"the maximum though no multiple", 10, 20, 3, 19.6, 20},
        {"hundredths without a floating error", 0, 1, 0.01, 0.58, 0.58},
        {"quarters", 0, 1, 0.25, 0.3, 0.25},
        {"tenths up", 0, 1, 0.1, 0.35, 0.4},
        {"tenths down", 0, 1, 0.1, 0.349, 0.3},
        {"two and a half", 0, 100, 2.5, 12.34, 12.5},
        {"thousandths", 0, 10, 0.001, 1.23456, 1.235},
        {"no snapping", 0, 5, 0, 7, 5},
        {"beyond 2^31 by 1", 0, big, 1, big - 0.6, big - 1},
        {"beyond 2^31 by 1, half up", 0, big, 1, big - 1.5, big - 1},
        {"beyond 2^31 by 0.5", 0, big, 0.5, big - 0.3, big - 0.5},
        {"beyond 2^31 by 0.5, at the top", 0, big, 0.5, big - 0.2, big},
        {"an interval too fine to scale clamps", 0, 1, 1e-20, 0.123, 0.123},
        {"an interval too fine to scale clamps at the top", 0, 1, 1e-20, 7, 1},
        {"a negative interval clamps", 0, 10, -2, 3.3, 3.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = shown(c.min, c.max);
        r->set_snapInterval(c.interval);
        r->set_value(c.value);
        settleLayout();
        // An exact comparison on purpose: a remainder such as 0.5800000000000001 must fail.
        EXPECT_EQ(r->get_value(), c.want);
        // The direct call has to agree with the value that went through the setter and the pass.
        EXPECT_EQ(r->nearestValidValue(c.value, c.interval), c.want);
        uiTestStage()->removeChild(r.get());
    }
}

TEST_F(RangeTest, AnAssignedValueReadsAsItWasUntilThePass) {
    auto r = shown();
    r->set_value(42.7);
    EXPECT_EQ(r->get_value(), 42.7);
    // The stored value still holds the last committed 0, while the getter answers with the pending
    // 42.7.
    EXPECT_EQ(r->getField("_value").toNumber(), 0);
    settleLayout();
    EXPECT_EQ(r->get_value(), 43);
    EXPECT_FALSE(r->getField("valueChanged").toBool());

    // The same value again requests nothing.
    r->set_value(43);
    // An equal value must raise neither its own flag nor a new pass.
    EXPECT_FALSE(r->getField("valueChanged").toBool());
    EXPECT_FALSE(r->getField("invalidatePropertiesFlag").toBool());
}

// When the bounds cross, the one just assigned gives way to the other: a minimum of 150 over a
// maximum of 100 becomes 100.
TEST_F(RangeTest, CrossedBoundsPullTheJustAssignedOneBack) {
    auto r = shown();
    r->set_minimum(150);
    settleLayout();
    EXPECT_EQ(r->get_minimum(), 100);
    EXPECT_EQ(r->get_maximum(), 100);

    auto s = shown();
    s->set_maximum(-10);
    settleLayout();
    EXPECT_EQ(s->get_maximum(), 0);
    EXPECT_EQ(s->get_minimum(), 0);

    // Both assigned: the maximum yields.
    auto t = shown();
    t->set_minimum(50);
    t->set_maximum(20);
    settleLayout();
    EXPECT_EQ(t->get_minimum(), 50);
    EXPECT_EQ(t->get_maximum(), 50);
}

TEST_F(RangeTest, TheSnapIntervalFollowsTheStepUntilItIsSet) {
    struct Case {
        double value, want;
    };
    for (Case c : {Case{7, 5}, Case{8, 10}}) {
        auto r = shown();
        r->set_value(c.value);
        settleLayout();
        // The value is not assigned again. The new step changes the interval, and that alone has
        // to snap the committed value anew: 7 goes to 5 and 8 to 10.
        r->set_stepSize(5);
        settleLayout();
        EXPECT_EQ(r->get_snapInterval(), 5);
        EXPECT_EQ(r->get_value(), c.want);
        EXPECT_FALSE(r->getField("_explicitSnapInterval").toBool());
    }

    // An explicit interval makes the step a multiple of it, at least one interval.
    auto r = shown();
    r->set_snapInterval(2);
    // 3 is one and a half intervals of 2, and the half rounds up to two intervals, 4. Further down
    // 0.5 would round to none and is raised to one interval, 2.
    r->set_stepSize(3);
    settleLayout();
    EXPECT_EQ(r->get_stepSize(), 4);
    r->set_stepSize(0.5);
    settleLayout();
    EXPECT_EQ(r->get_stepSize(), 2);
    EXPECT_EQ(r->get_snapInterval(), 2);

    // NaN goes back to following the step, with interval 1 until the step is committed.
    r->set_snapInterval(NAN);
    EXPECT_EQ(r->get_snapInterval(), 1);
    EXPECT_FALSE(r->getField("_explicitSnapInterval").toBool());
    settleLayout();
    EXPECT_EQ(r->get_snapInterval(), r->get_stepSize());
}

TEST_F(RangeTest, NotANumberIsCommittedAsZeroAndUnclampedBoundsStayUnclamped) {
    auto r = shown(10, 20);
    EXPECT_EQ(r->get_value(), 10);
    r->set_value(15);
    settleLayout();
    // setValue takes effect at once, without a pass: NaN becomes 0 and is then clamped to the
    // minimum 10. The setter below must reach the same result through the pass.
    r->setValue(NAN);
    EXPECT_EQ(r->get_value(), 10);
    r->set_value(NAN);
    settleLayout();
    EXPECT_EQ(r->get_value(), 10);

    // A NaN bound clamps nothing; equal bounds do not force the value either.
    auto open = shown();
    open->set_maximum(NAN);
    settleLayout();
    // The value is above the default maximum of 100, so it shows that no upper bound is in force.
    open->setValue(500);
    EXPECT_EQ(open->get_value(), 500);
    auto flat = shown(5, 5);
    flat->setValue(7);
    EXPECT_EQ(flat->get_value(), 7);
}

TEST_F(RangeTest, AStepMovesByTheStepSizeSnappedAndStopsAtTheEnds) {
    auto r = shown();
    r->set_value(100);
    settleLayout();
    // 101 is clamped back to 100, so a step at the end leaves the value alone.
    r->changeValueByStep();
    EXPECT_EQ(r->get_value(), 100);
    r->changeValueByStep(false);
    EXPECT_EQ(r->get_value(), 99);

    // A pending value counts as the starting point.
    r->set_value(50);
    // The step works from the pending 50 and gives 51. It also has to take the pending mark down,
    // or the next pass could put 50 back.
    r->changeValueByStep();
    EXPECT_EQ(r->get_value(), 51);
    EXPECT_FALSE(r->getField("valueChanged").toBool());

    r->set_stepSize(0);
    settleLayout();
    double before = r->get_value();
    r->changeValueByStep();
    EXPECT_EQ(r->get_value(), before);
}

}  // namespace
