// The progress bar on the headless stage under the theme's skin, 200 × 24 at (10, 10): its
// slides timed by the manual clock one millisecond per frame, the label on the way, and the
// thumb's size and place for each direction, range and track.
#include <cmath>
#include <cstdio>
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "tests/ui/components/ButtonSupport.h"
#include "ui/components/ProgressBar.h"
#include "ui/components/UIAsset.h"
#include "ui/effects/animation/Animation.h"
#include "ui/skins/vector/ProgressBarSkin.h"
#include "ui/text/Label.h"

using namespace buttontest;

namespace {
// The theme's skin with its track moved: 10 px in from the left and 200 px wide.
class InsetTrackSkin : public ProgressBarSkin {
    RT_CLASS(InsetTrackSkin)
public:
    void createChildren() override {
        ProgressBarSkin::createChildren();
        track->set_left(10);
        track->set_right(NAN);
        track->set_width(200);
    }
};
}  // namespace

RT_REGISTER_CLASS(InsetTrackSkin, "test.progress.InsetTrackSkin", ProgressBarSkin) {}

namespace {
// The label's number as it reads "n / 100"; -1 when it has another form.
int labelNumber(ProgressBar* bar) {
    int n = -1, max = -1;
    char rest = 0;
    String text = bar->labelDisplay->get_text();
    if (std::sscanf(text.c_str(), "%d / %d%c", &n, &max, &rest) != 2) return -1;
    return max == 100 ? n : -1;
}

// One change of the label: when (ms after the start) and the number shown.
struct Step {
    int at;
    int value;
};

class ProgressBarTest : public ButtonTest {
protected:
    Ref<ProgressBar> bar(const Dynamic& skin = Dynamic(), bool onStage = true) {
        auto b = make<ProgressBar>();
        if (!skin.isNull()) b->set_skinName(skin);
        b->set_x(10);
        b->set_y(10);
        b->set_width(200);
        b->set_height(24);
        if (onStage) {
            stage()->addChild(b.get());
            settleLayout();
        }
        return b;
    }
    // Runs ms frames of 1 ms and records every change of the label's number.
    std::vector<Step> run(ProgressBar* b, int ms) {
        std::vector<Step> steps;
        int last = labelNumber(b);
        for (int t = 1; t <= ms; ++t) {
            KitClock::advance(1);
            stage()->frame();
            int now = labelNumber(b);
            if (now != last) steps.push_back({t, now});
            last = now;
        }
        settleLayout();
        return steps;
    }
    static double thumbWidth(ProgressBar* b) { return b->thumb->get_width(); }
};

// Whole numbers only, moving one way from `from` to `to` in several steps, the last at about
// `ms` (the animations tick at about 60 per second).
void expectSlide(const std::vector<Step>& steps, int from, int to, int ms) {
    ASSERT_GT(steps.size(), 3u);
    int prev = from;
    for (const Step& s : steps) {
        ASSERT_NE(s.value, -1) << "at " << s.at;
        EXPECT_TRUE(to > from ? s.value > prev : s.value < prev) << s.value << " at " << s.at;
        // In time: the value at t is from + (to - from) * t / ms, to the nearest step.
        EXPECT_NEAR(s.value, from + (to - from) * double(s.at) / ms, 1.0) << "at " << s.at;
        prev = s.value;
    }
    EXPECT_EQ(steps.back().value, to);
    EXPECT_GE(steps.back().at, ms - 1);
    EXPECT_LE(steps.back().at, ms + 17);
}
}  // namespace

TEST_F(ProgressBarTest, ASlideTakesItsShareOfTheDurationInWholeSteps) {
    auto b = bar();
    ASSERT_NE(b->labelDisplay, nullptr);
    EXPECT_EQ(b->labelDisplay->get_text(), "0 / 100");
    b->set_value(50);
    EXPECT_EQ(b->slideToValue, 50);
    expectSlide(run(b.get(), 400), 0, 50, 250);
    EXPECT_EQ(b->get_value(), 50);
    EXPECT_EQ(thumbWidth(b.get()), 100);
    // Down again, 30 steps of 5 ms.
    b->set_value(20);
    expectSlide(run(b.get(), 300), 50, 20, 150);
    EXPECT_EQ(thumbWidth(b.get()), 40);
    // The value it already has: nothing.
    b->set_value(20);
    EXPECT_TRUE(run(b.get(), 50).empty());
}

TEST_F(ProgressBarTest, OffTheStageOrWithoutSlidingTheValueCommitsInTheNextPass) {
    for (bool onStage : {false, true}) {
        clearUiTestStage();
        auto b = bar(Dynamic(), onStage);
        if (onStage) b->set_slideDuration(0);
        b->set_value(50);
        EXPECT_EQ(b->animator, nullptr) << onStage;
        EXPECT_EQ(b->get_value(), 50);
        EXPECT_EQ(b->getField("_value").toNumber(), 0);  // still pending
        if (!onStage) stage()->addChild(b.get());
        settleLayout();
        EXPECT_EQ(b->getField("_value").toNumber(), 50);
        EXPECT_EQ(thumbWidth(b.get()), 100) << onStage;
        EXPECT_EQ(b->labelDisplay->get_text(), "50 / 100");
    }
}

TEST_F(ProgressBarTest, ANewTargetDuringASlide) {
    auto b = bar();
    // 0 → 80 takes 400 ms; at 200 ms the bar shows 40.
    b->set_value(80);
    run(b.get(), 200);
    EXPECT_EQ(labelNumber(b.get()), 40);
    // Another target: the old one is taken at once, then the bar slides from there.
    b->set_value(20);
    EXPECT_EQ(b->getField("_value").toNumber(), 80);
    stage()->frame();
    EXPECT_EQ(labelNumber(b.get()), 80);
    expectSlide(run(b.get(), 400), 80, 20, 300);

    // The value shown at the moment still counts as a new target.
    b->set_value(80);
    run(b.get(), 150);
    EXPECT_EQ(labelNumber(b.get()), 50);
    b->set_value(50);
    run(b.get(), 400);
    EXPECT_EQ(b->get_value(), 50);
    EXPECT_EQ(labelNumber(b.get()), 50);

    // The target it is already sliding to changes nothing.
    b->set_value(90);
    run(b.get(), 100);
    EXPECT_EQ(labelNumber(b.get()), 70);
    b->set_value(90);
    std::vector<Step> rest = run(b.get(), 200);
    ASSERT_FALSE(rest.empty());
    EXPECT_EQ(rest.back().value, 90);
    EXPECT_GE(rest.back().at, 99);
    EXPECT_LE(rest.back().at, 117);

    // A new duration ends the slide on its target.
    b->set_value(10);
    run(b.get(), 100);
    EXPECT_EQ(labelNumber(b.get()), 70);
    b->set_slideDuration(1000);
    EXPECT_FALSE(b->animator->get_isPlaying());
    EXPECT_EQ(b->get_value(), 10);
    std::vector<Step> jump = run(b.get(), 20);
    ASSERT_EQ(jump.size(), 1u);
    EXPECT_EQ(jump[0].value, 10);
}

TEST_F(ProgressBarTest, AValueSetOffTheStageDuringASlideStays) {
    auto b = bar();
    b->set_value(80);
    run(b.get(), 200);
    stage()->removeChild(b.get());
    b->set_value(10);
    run(b.get(), 400);
    EXPECT_EQ(b->get_value(), 10);
    stage()->addChild(b.get());
    settleLayout();
    EXPECT_EQ(b->get_value(), 10);
    EXPECT_EQ(b->labelDisplay->get_text(), "10 / 100");
    EXPECT_EQ(thumbWidth(b.get()), 20);
}

TEST_F(ProgressBarTest, TheThumbBySizeDirectionAndRange) {
    const struct {
        double min, max, value;
        const char* direction;
        bool inset;
        double w, h, x, y;  // the thumb's; NaN: not checked
        const char* label;
    } cases[] = {
        {0, 100, 50, "leftToRight", false, 100, NAN, 0, NAN, "50 / 100"},
        {0, 100, 25, "rightToLeft", true, 50, NAN, 160, NAN, "25 / 100"},
        {0, 100, 25, "leftToRight", true, 50, NAN, 10, NAN, "25 / 100"},
        // The ratio is value / maximum: 75 of 100, though the range starts at 50.
        {50, 100, 75, "leftToRight", false, 150, NAN, 0, NAN, "75 / 100"},
        // Maximum 0: no ratio, no thumb.
        {0, 0, 0, "leftToRight", false, 0, NAN, 0, NAN, "0 / 0"},
        {-100, 0, -50, "leftToRight", false, 0, NAN, 0, NAN, "-50 / 0"},
        // Up and down along the 10 px track.
        {0, 100, 50, "topToBottom", false, NAN, 5, NAN, 0, "50 / 100"},
        {0, 100, 50, "bottomToTop", false, NAN, 5, NAN, 5, "50 / 100"},
        // Halves round up.
        {0, 100, 45, "topToBottom", false, NAN, 5, NAN, 0, "45 / 100"},
    };
    for (const auto& c : cases) {
        clearUiTestStage();
        auto b = bar(c.inset ? Dynamic(InsetTrackSkin::staticClass()) : Dynamic());
        b->set_slideDuration(0);
        b->set_minimum(c.min);
        b->set_maximum(c.max);
        b->set_value(c.value);
        b->set_direction(c.direction);
        settleLayout();
        const String what = String(c.direction) + " " + floatToText(c.value);
        if (!std::isnan(c.w)) {
            EXPECT_EQ(b->thumb->get_width(), c.w) << what;
        }
        if (!std::isnan(c.h)) {
            EXPECT_EQ(b->thumb->get_height(), c.h) << what;
        }
        if (!std::isnan(c.x)) {
            EXPECT_EQ(b->thumb->get_x(), c.x) << what;
        }
        if (!std::isnan(c.y)) {
            EXPECT_EQ(b->thumb->get_y(), c.y) << what;
        }
        EXPECT_EQ(b->labelDisplay->get_text(), c.label) << what;
    }
}

TEST_F(ProgressBarTest, NotANumberSlidesToZeroAndEnds) {
    auto b = bar();
    b->set_value(40);
    run(b.get(), 300);
    b->set_value(NAN);
    std::vector<Step> steps = run(b.get(), 400);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back().value, 0);
    EXPECT_FALSE(b->animator->get_isPlaying());
    EXPECT_EQ(b->get_value(), 0);
    EXPECT_EQ(thumbWidth(b.get()), 0);
}

TEST_F(ProgressBarTest, TheThumbFollowsTheTrackAndAnUnknownDirectionLeavesIt) {
    auto b = bar();
    b->set_slideDuration(0);
    b->set_value(50);
    settleLayout();
    EXPECT_EQ(thumbWidth(b.get()), 100);
    // The skin's layout resizes the track; the thumb follows.
    b->set_width(300);
    settleLayout();
    EXPECT_EQ(thumbWidth(b.get()), 150);
    // No such direction: the thumb stays, the label moves on.
    b->set_direction("sideways");
    b->set_value(10);
    settleLayout();
    EXPECT_EQ(b->get_direction(), "sideways");
    EXPECT_EQ(thumbWidth(b.get()), 150);
    EXPECT_EQ(b->labelDisplay->get_text(), "10 / 100");
    b->set_direction("leftToRight");
    settleLayout();
    EXPECT_EQ(thumbWidth(b.get()), 30);
}

TEST_F(ProgressBarTest, LabelFunctionAndNoPartEvents) {
    auto b = make<ProgressBar>();
    EventLog log;
    log.watch(b.get(), {"partAdded", "partRemoved"});
    stage()->addChild(b.get());
    settleLayout();
    ASSERT_NE(b->thumb, nullptr);
    b->set_labelFunction(make<Closure>([](const DynArgs& a) { return Dynamic(a[0].toNumber() * 2 + a[1].toNumber()); }));
    b->set_slideDuration(0);
    b->set_value(21);
    settleLayout();
    EXPECT_EQ(b->labelDisplay->get_text(), "142");
    b->set_labelFunction(nullptr);
    settleLayout();
    EXPECT_EQ(b->labelDisplay->get_text(), "21 / 100");
    b->set_skinName(Dynamic(InsetTrackSkin::staticClass()));
    settleLayout();
    EXPECT_EQ(b->thumb->get_x(), 10);
    EXPECT_TRUE(log.take().empty());
    EXPECT_EQ(b->get_hostComponentKey().asClass(), ClassRegistry::find("org.zavevuzo.kivUI.components.ProgressBar"));
}
