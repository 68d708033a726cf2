// The easers through their interface and by class path, at known points of each curve.
#include <gtest/gtest.h>
#include <cmath>
#include "runtime/ClassInfo.h"
#include "ui/effects/easing/Bounce.h"
#include "ui/effects/easing/EaseInOutBase.h"
#include "ui/effects/easing/EasingFraction.h"
#include "ui/effects/easing/Elastic.h"
#include "ui/effects/easing/Linear.h"
#include "ui/effects/easing/Power.h"
#include "ui/effects/easing/Sine.h"

namespace {
// Ends in a dot so that a bare class name can be appended to form the full class path.
const char* kPackage = "org.zavevuzo.kivUI.effects.easing.";

// Looks the class up by its path at run time, so the tests also cover the registration of each
// easer. An unregistered name gives null instead of a crash, which lets the caller report the
// name.
Ref<Object> create(const String& name, const DynArgs& args = {}) {
    ClassInfo* c = ClassRegistry::find(kPackage + name);
    if (!c) return nullptr;
    return c->create(args);
}

// The object must implement IEaser, because the result of the cast is used directly.
double easeOf(Object* easer, double f) { return dynamic_cast<IEaser*>(easer)->ease(f); }
}  // namespace

TEST(EasingTest, KnownPointsOfEveryEaser) {
    struct Case {
        const char* name;
        DynArgs args;
        double fraction;
        double want;
        double tolerance;  // 0: bit-exact
    };
    // Each row runs one easer at one fraction. An empty argument list tests the constructor
    // defaults, so Sine without arguments must match Sine with 0.5. For Power with 0.5 and 2,
    // fraction 0.25 is halfway through the ease-in half: 0.5 * 0.5^2 = 0.125. With 0 and 3 the
    // whole curve eases out: 1 - 0.5^3 = 0.875. The wanted 0.9999999999999999 pins the rounding,
    // so reordering the arithmetic in an easer can fail that row.
    const Case cases[] = {
        {"Bounce", {}, 0.25, 0.47265625, 0},
        {"Bounce", {}, 0.5, 0.765625, 0},
        {"Bounce", {}, 0.75, 0.97265625, 0},
        {"Bounce", {}, 0, 0, 0},
        {"Bounce", {}, 1, 1, 0},
        {"Elastic", {}, 0.25, 0.911612, 1e-6},
        {"Elastic", {}, 0.5, 1.015625, 1e-6},
        {"Elastic", {}, 0, 0, 0},
        {"Elastic", {}, 1, 1, 0},
        {"Linear", {Dynamic(0.2), Dynamic(0.2)}, 0.25, 0.1875, 0},
        {"Linear", {Dynamic(0.2), Dynamic(0.2)}, 0.5, 0.5, 0},
        {"Linear", {Dynamic(0.2), Dynamic(0.2)}, 0.75, 0.8125, 0},
        {"Linear", {Dynamic(0.2), Dynamic(0.2)}, 1, 0.9999999999999999, 0},
        {"Linear", {Dynamic(0.5), Dynamic(0)}, 0.5, 0.333333, 1e-6},
        {"Linear", {}, 0.37, 0.37, 0},
        {"Sine", {Dynamic(0.5)}, 0.25, 0.146447, 1e-6},
        {"Sine", {}, 0.25, 0.146447, 1e-6},
        {"Sine", {Dynamic(0)}, 0.5, 0.707107, 1e-6},
        {"Sine", {Dynamic(1)}, 0.5, 0.292893, 1e-6},
        {"Sine", {Dynamic(1)}, 1, 0.9999999999999999, 0},
        {"Sine", {}, 0, 0, 0},
        {"Sine", {}, 1, 1, 0},
        {"Power", {Dynamic(0.5), Dynamic(2)}, 0.25, 0.125, 0},
        {"Power", {Dynamic(0), Dynamic(3)}, 0.5, 0.875, 0},
        {"Power", {}, 0.25, 0.125, 0},
        {"Power", {}, 1, 1, 0},
        // A null argument takes the default as a missing one does.
        {"Power", {Dynamic(), Dynamic(3)}, 0.25, 0.5 * std::pow(0.5, 3), 0},
        {"EaseInOutBase", {Dynamic(0.3)}, 0.6, 0.6, 1e-15},
    };
    for (const Case& c : cases) {
        Ref<Object> easer = create(c.name, c.args);
        // Must stop the test here, since easeOf would dereference the null.
        ASSERT_TRUE(easer) << c.name;
        double got = easeOf(easer.get(), c.fraction);
        if (c.tolerance == 0)
            EXPECT_EQ(got, c.want) << c.name << " at " << c.fraction;
        else
            EXPECT_NEAR(got, c.want, c.tolerance) << c.name << " at " << c.fraction;
    }
}

TEST(EasingTest, ElasticOvershootsShortlyAfterTheStart) {
    Elastic e;
    // A value above 1 means the curve has passed its target and still has to swing back.
    EXPECT_GT(e.ease(0.135), 1.0);
    EXPECT_NEAR(e.ease(0.135), 1.373, 0.01);
    // Penner's arguments: a start and change other than 0 and 1, and an explicit period.
    EXPECT_EQ(e.easeOut(0, 5, 10, 2), 5);
    // Time equals duration here, so the result is start plus change: 5 + 10 = 15.
    EXPECT_EQ(e.easeOut(2, 5, 10, 2), 15);
    // Compared in the middle of the run, because at both ends the checks above get exactly the
    // start and the start plus the change.
    EXPECT_NE(e.easeOut(0.5, 0, 1, 1, 0, 0.5), e.easeOut(0.5, 0, 1, 1));
}

TEST(EasingTest, InOutSplitTakesTheBranchesTheFractionSays) {
    // k = 0 never takes the ease-in part, even at 0; k = 1 takes it up to 1.
    struct Probe : EaseInOutBase {
        // The overrides only count their calls and hand the fraction back, so the test sees which
        // part ease picked, whatever the curve.
        explicit Probe(double k) : EaseInOutBase(k) {}
        int ins = 0, outs = 0;
        double easeIn(double f) override { ++ins; return f; }
        double easeOut(double f) override { ++outs; return f; }
    };
    Probe out(0);
    // The edge case of the split: a plain "fraction <= k" test would send 0 to the ease-in part
    // when k is 0.
    out.ease(0);
    EXPECT_EQ(out.ins, 0);
    EXPECT_EQ(out.outs, 1);
    Probe in(1);
    in.ease(1);
    in.ease(0.2);
    EXPECT_EQ(in.ins, 2);
    EXPECT_EQ(in.outs, 0);
    // Nothing is validated: k = 1 past the end divides by zero and returns what that gives.
    EXPECT_TRUE(std::isnan(Sine(1).ease(1.5)));
}

TEST(EasingTest, PropertiesStoreWhatTheyAreGiven) {
    auto p = create("Power", {Dynamic(0.25), Dynamic(4)});
    EXPECT_EQ(p->getField("easeInFraction").toNumber(), 0.25);
    EXPECT_EQ(p->getField("exponent").toNumber(), 4);
    // Neither value makes sense for a curve; both must come back unclamped.
    p->setField("exponent", Dynamic(-3.0));
    p->setField("easeInFraction", Dynamic(7.0));
    // Reads through the typed getters what was written by name, so both ways must reach the same
    // state.
    EXPECT_EQ(static_cast<Power*>(p.get())->get_exponent(), -3);
    EXPECT_EQ(static_cast<Power*>(p.get())->get_easeInFraction(), 7);
    auto l = create("Linear", {Dynamic(0.1), Dynamic(0.3)});
    EXPECT_EQ(l->getField("easeOutFraction").toNumber(), 0.3);
    // The call by name must return exactly the double that the direct call returns.
    EXPECT_EQ(l->callMethod("ease", {Dynamic(0.5)}).toNumber(), static_cast<Linear*>(l.get())->ease(0.5));
    ClassInfo* fractions = ClassRegistry::find(String(kPackage) + "EasingFraction");
    ASSERT_TRUE(fractions);
    // The constants are values for easeInFraction: 1 spends the whole run easing in, 0 spends it
    // easing out and 0.5 splits it evenly.
    EXPECT_EQ(fractions->getStatic("IN").toNumber(), 1.0);
    EXPECT_EQ(fractions->getStatic("OUT").toNumber(), 0.0);
    EXPECT_EQ(fractions->getStatic("IN_OUT").toNumber(), 0.5);
    // The extra argument must not prevent creation, and the subclass check must also hold for an
    // interface.
    EXPECT_TRUE(create("Bounce", {Dynamic(3)})->getClass()->isSubclassOf(ClassRegistry::find(String(kPackage) + "IEaser")));
}
