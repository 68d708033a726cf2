// The scroll-bar base as a user meets it: a horizontal test bar with two step buttons, a
// track and a thumb, pressed through pointer events on the headless stage while the manual
// clock runs its timers and animations. Pages, stepping runs, track paging and the
// shift-press jump, each with its timing and its change events, and the viewport binding.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <vector>
#include "kit/display/Graphics.h"
#include "kit/utils/KitClock.h"
#include "kit/events/MouseEvent.h"
#include "kit/utils/Timer.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "tests/ui/UiTestStage.h"
#include "ui/components/Group.h"
#include "ui/components/supportClasses/ScrollBarBase.h"
#include "ui/components/supportClasses/Skin.h"
#include "ui/effects/animation/Animation.h"
#include "ui/events/PropertyChangeEvent.h"
#include "ui/events/UIEvent.h"

namespace {
// The drawn fill has the same size as the component, so what is painted and what is laid out cover
// the same area.
void paintBox(UIComponent* c, double w, double h, int color) {
    c->set_width(w);
    c->set_height(h);
    Graphics* g = c->get_graphics();
    g->beginFill(color);
    g->drawRect(0, 0, w, h);
    g->endFill();
}
Ref<Button> scrollBarBaseBox(double w, double h, int color) {
    auto c = make<Button>();
    paintBox(c.get(), w, h, color);
    return c;
}

// A drawn push button: "buttonDown" on a press, again on each repeat while held.
class StepButton : public Button {
    RT_CLASS(StepButton)
public:
    StepButton() { paintBox(this, 20, 20, 0x999999); }
};

// Decrement button, a 160 wide track with a 20 wide thumb, increment button: 200 x 20.
class TestBarSkin : public Skin {
    RT_CLASS(TestBarSkin)
public:
    Ref<Button> decrementButton = make<StepButton>();
    Ref<Button> track = scrollBarBaseBox(160, 20, 0xDDDDDD);
    Ref<Button> thumb = scrollBarBaseBox(20, 20, 0x336699);
    Ref<Button> incrementButton = make<StepButton>();
    // The track starts behind the 20 wide decrement button and ends at 180, where the increment
    // button begins. The thumb is added after the track and so lies on top of it. Its x is not set
    // here, as the bar places it from the value.
    void createChildren() override {
        Skin::createChildren();
        track->set_x(20);
        incrementButton->set_x(180);
        addElement(decrementButton.get());
        addElement(track.get());
        addElement(thumb.get());
        addElement(incrementButton.get());
    }
};

class TestBar : public ScrollBarBase {
    RT_CLASS(TestBar)
public:
    // Goes up once for each content height change that the bar passes on from its viewport.
    int contentHeightChanges = 0;
    // The way the thumb's left edge can go: 160 - 20 = 140.
    double travel() { return track->get_width() - thumb->get_width(); }
    // Takes x as the left edge of the thumb within the track: with the range 0 to 100, x = 105
    // gives 105 / 140 * 100 = 75. Without the skin's parts there is nothing to measure, so the
    // minimum is given.
    double pointToValue(double x, double y) override {
        if (!thumb || !track) return get_minimum();
        return get_minimum() + x / travel() * (get_maximum() - get_minimum());
    }
    // The reverse of pointToValue, moved by the track's own x: the value 50 puts the thumb at 20 +
    // 70 = 90. An empty range leaves it at the start of the track instead of dividing by zero.
    void updateSkinDisplayList() override {
        if (!thumb || !track) return;
        double span = get_maximum() - get_minimum();
        thumb->set_x(track->get_x() + (span > 0 ? (get_value() - get_minimum()) / span * travel() : 0));
    }
    void viewportContentHeightChangeHandler(Event*) override { ++contentHeightChanges; }
};
}  // namespace

RT_REGISTER_CLASS(StepButton, "test.range.StepButton", Button) {}
// The parts are registered under the same names as the bar's own part members. The fixture checks
// after the first pass that the bar has received them.
RT_REGISTER_CLASS(TestBarSkin, "test.range.TestBarSkin", Skin) {
    RT_FIELD(decrementButton);
    RT_FIELD(track);
    RT_FIELD(thumb);
    RT_FIELD(incrementButton);
}
RT_REGISTER_CLASS(TestBar, "test.range.TestBar", ScrollBarBase) {}

namespace {
const char* const kTypes[] = {"changeStart", "change", "changeEnd"};
// Stage x of the track point whose value is v (bar at x 50, track at 20 in it).
double trackX(double v) { return 70 + v / 100 * 140; }

class ScrollBarBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearUiTestStage();
        // The manual clock comes before the bar, so its timers and animations never see the system
        // time.
        KitClock::useManual(300000);
        stage()->setModifiers({});
        bar = make<TestBar>();
        bar->set_skinName(Dynamic(TestBarSkin::staticClass()));
        bar->set_x(50);
        bar->set_y(100);
        bar->set_width(200);
        bar->set_height(20);
        for (const char* t : kTypes)
            bar->addEventListener(t, closure([this](const DynArgs& a) {
                                      // The time and the value are taken at the moment of the
                                      // event, so a test can check when a change came and what the
                                      // bar held then.
                                      log.push_back({a[0].as<Event>()->type, KitClock::now(), bar->get_value()});
                                      return Dynamic();
                                  }));
        stage()->addChild(bar.get());
        settleLayout();
        // A skin whose parts did not arrive stops the test here, before anything uses them.
        ASSERT_NE(bar->incrementButton, nullptr);
        ASSERT_NE(bar->track, nullptr);
    }
    void TearDown() override {
        // A test may end in the middle of an animation. Each one left is taken off the front of
        // the list until none is active, so it cannot run on into the next test or the system
        // clock.
        while (Animation::activeCount() > 0)
            Animation::removeAnimation(Animation::get_activeAnimations()->items[0].as<Animation>());
        stage()->setModifiers({});
        bar = nullptr;
        KitClock::useSystem();
        clearUiTestStage();
    }
    static Stage* stage() { return uiTestStage(); }
    // The pointer is moved before the button goes down, so that the press finds it already over
    // its target. The clock does not advance here, so what follows a press directly is its
    // immediate effect.
    static void press(double x, double y) {
        stage()->queueMouseMove(x, y);
        stage()->queueMouseDown(x, y);
        stage()->frame();
    }
    static void release(double x, double y) {
        stage()->queueMouseUp(x, y);
        stage()->frame();
    }
    // Runs frames 1 ms apart, so timers and animation steps come when due.
    static void runFor(double ms) {
        // One frame for each millisecond keeps the order of timers and animation steps as it would
        // be in real time. A single large jump could make several of them due in one frame.
        for (double t = 0; t < ms; ++t) {
            KitClock::advance(1);
            stage()->frame();
        }
    }
    std::vector<String> types() const {
        std::vector<String> r;
        for (const Entry& e : log) r.push_back(e.type);
        return r;
    }
    static std::vector<String> seq(std::initializer_list<const char*> items) {
        return std::vector<String>(items.begin(), items.end());
    }
    // Sets the value at once, with no events and nothing running.
    void startAt(double v) {
        bar->setValue(v);
        settleLayout();
        // Cleared last, so that nothing sent while the value settled is counted by the test.
        log.clear();
    }

    struct Entry {
        String type;
        double at, value;
    };
    Ref<TestBar> bar;
    std::vector<Entry> log;
};

TEST_F(ScrollBarBaseTest, StartsWithItsDefaultsAndWiresItsButtons) {
    EXPECT_EQ(bar->get_pageSize(), 20);
    EXPECT_TRUE(bar->get_smoothScrolling());
    EXPECT_EQ(bar->get_repeatInterval(), 35);
    EXPECT_EQ(bar->get_repeatDelay(), 500);
    EXPECT_FALSE(bar->get_fixedThumbSize());
    EXPECT_TRUE(bar->get_autoThumbVisibility());
    EXPECT_EQ(bar->get_slideDuration(), 300);
    EXPECT_TRUE(bar->incrementButton->get_autoRepeat());
    EXPECT_TRUE(bar->decrementButton->get_autoRepeat());
    // The three easers are shared by every bar.
    EXPECT_EQ(ScrollBarBase::get_linearEaser(), ScrollBarBase::get_linearEaser());
    EXPECT_NE(ScrollBarBase::get_linearEaser(), ScrollBarBase::get_easyInLinearEaser());
    EXPECT_NE(ScrollBarBase::get_deceleratingSineEaser(), nullptr);
}

// From 90 a page of 20 would reach 110 and is clamped to 100. The second page cannot move the
// value but still sends "change".
TEST_F(ScrollBarBaseTest, APageWithoutSmoothScrollingMovesAtOnceAndAlwaysSendsChange) {
    bar->set_smoothScrolling(false);
    startAt(90);
    bar->changeValueByPage();
    EXPECT_EQ(bar->get_value(), 100);
    EXPECT_EQ(types(), seq({"change"}));
    bar->changeValueByPage();
    EXPECT_EQ(bar->get_value(), 100);
    EXPECT_EQ(types(), seq({"change", "change"}));
    bar->changeValueByPage(false);
    EXPECT_EQ(bar->get_value(), 80);
}

TEST_F(ScrollBarBaseTest, SmoothPagesAnimateAtThePagingSpeedWithOneChangeAtTheEnd) {
    struct Case {
        const char* name;
        double from, to, duration;
        bool paging;
    };
    // A page takes 35 ms, the repeat interval, so 100 by pages of 20 is 5 * 35 = 175 and 50 is 2.5
    // * 35 = 87.5.
    const Case cases[] = {
        {"one page", 0, 20, 35, false},
        {"five pages", 0, 100, 175, true},
        {"two and a half pages back", 100, 50, 87.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startAt(c.from);
        double t0 = KitClock::now();
        if (c.paging)
            bar->animatePaging(c.to, 20);
        else
            bar->changeValueByPage();
        Animation* a = bar->get_animator();
        EXPECT_EQ(a->get_duration(), c.duration);
        EXPECT_EQ(a->get_easer(), ScrollBarBase::get_linearEaser());
        // Uniform speed: every step sits on the straight line from start to target.
        double previous = c.from;
        int steps = 0;
        // Ends at the first "change", or after a second, so that a move which never finishes fails
        // the test and does not hang it.
        while (log.empty() && KitClock::now() - t0 < 1000) {
            runFor(1);
            double elapsed = KitClock::now() - t0;
            // The clock runs in single milliseconds, but the animation steps less often. The line
            // is therefore checked only when the value has just moved, as between steps it lags
            // behind.
            if (log.empty() && bar->get_value() != previous) {
                ++steps;
                previous = bar->get_value();
                EXPECT_NEAR(previous, c.from + (c.to - c.from) * std::min(1.0, elapsed / c.duration), 1e-6);
            }
        }
        EXPECT_GE(steps, 1);
        // Stops the test here if no event came, since the lines below read the first entry.
        ASSERT_EQ(types(), seq({"change"}));
        EXPECT_EQ(log[0].value, c.to);
        EXPECT_GE(log[0].at - t0, c.duration);
        EXPECT_LT(log[0].at - t0, c.duration + 20);  // the engine steps at 60 per second
        // Runs on past the end to show that no second "change" follows.
        runFor(100);
        EXPECT_EQ(log.size(), 1u);
    }
}

// The press makes one step at once. After the repeat delay of 500 ms one long animation toward the
// maximum takes over, and the release ends it with one more step. "change" marks the two steps
// only, not the animation in between.
TEST_F(ScrollBarBaseTest, AHeldStepButtonStepsThenRunsTowardTheEndAndStepsOnceMoreAtTheRelease) {
    startAt(0);
    press(240, 110);  // the increment button
    EXPECT_EQ(bar->get_value(), 1);
    EXPECT_EQ(types(), seq({"changeStart", "change"}));
    Animation* a = bar->get_animator();
    // From 1 there are 99 left. At 2 per 35 ms that takes 49.5 * 35 = 1732.5 ms.
    EXPECT_EQ(a->get_duration(), 99 / 2.0 * 35);  // minSize max(20 / 10, 1)
    EXPECT_EQ(a->get_easer(), ScrollBarBase::get_easyInLinearEaser());
    EXPECT_TRUE(bar->getField("steppingDown").toBool());

    runFor(499);
    EXPECT_EQ(bar->get_value(), 1);  // waiting out the repeat delay
    // About 1199 ms after the press the delay is long over but the 1732.5 ms run is not, so the
    // value has to lie somewhere between the ends.
    runFor(700);
    double running = bar->get_value();
    EXPECT_GT(running, 10);
    EXPECT_LT(running, 100);
    EXPECT_EQ(log.size(), 2u);  // no change per animation step

    release(240, 110);
    EXPECT_EQ(types(), seq({"changeStart", "change", "change", "changeEnd"}));
    // The step of 1 is added to wherever the animation stood, and the sum is rounded to a whole
    // number, the snap interval being 1.
    EXPECT_EQ(bar->get_value(), std::floor(running + 1 + 0.5));
    for (const char* flag : {"steppingDown", "steppingUp", "isStepping"}) EXPECT_FALSE(bar->getField(flag).toBool()) << flag;
    // Longer than the rest of the run would have taken, so an animation that had not been stopped
    // would show here.
    runFor(2000);
    EXPECT_EQ(log.size(), 4u);
}

// The release after 200 ms comes before the repeat delay of 500 ms is over, so the run never
// starts. The release adds no step of its own either, unlike the one that ends a run.
TEST_F(ScrollBarBaseTest, AQuickClickStepsExactlyOnce) {
    startAt(50);
    press(60, 110);  // the decrement button
    runFor(200);
    release(60, 110);
    EXPECT_EQ(types(), seq({"changeStart", "change", "changeEnd"}));
    EXPECT_EQ(bar->get_value(), 49);
    // Runs well past the moment at which the repeat would have begun.
    runFor(1500);
    EXPECT_EQ(bar->get_value(), 49);
    EXPECT_EQ(log.size(), 3u);

    // At the end of the range: no changeStart, no changeEnd, nothing moves.
    startAt(0);
    press(60, 110);
    release(60, 110);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(bar->get_value(), 0);
}

// The animator is used first and has to finish, because one that was never created could not show
// whether it keeps the bar alive.
TEST_F(ScrollBarBaseTest, ABarLetGoAfterASmoothPageIsReleased) {
    startAt(0);
    bar->changeValueByPage();
    ASSERT_TRUE(bar->get_animator()->get_isPlaying());
    runFor(200);
    ASSERT_FALSE(bar->get_animator()->get_isPlaying());
    ASSERT_EQ(bar->get_value(), 20);
    WeakRef<TestBar> weak(bar.get());
    stage()->removeChild(bar.get());
    // Drops the fixture's own reference. TearDown sets it to null as well, which does no harm.
    bar = nullptr;
    settleLayout();
    // Its animation does not keep it: nothing else holds it.
    EXPECT_FALSE(weak.lock());
}

// The pointer is at 75. The first page comes with the press, the second after the delay of 500 ms
// and the third 35 ms later: 20, 40, 60. Every page sends its own "change".
TEST_F(ScrollBarBaseTest, ATrackPressWithoutSmoothScrollingPagesUntilTheThumbPassesThePointer) {
    bar->set_smoothScrolling(false);
    startAt(0);
    press(trackX(75), 110);
    EXPECT_EQ(bar->get_value(), 20);
    EXPECT_EQ(types(), seq({"changeStart", "change"}));
    // One millisecond short of the delay, and the next line adds it. The 34 and 1 below frame the
    // repeat interval of 35 in the same way.
    runFor(499);
    EXPECT_EQ(bar->get_value(), 20);
    runFor(1);
    EXPECT_EQ(bar->get_value(), 40);
    runFor(34);
    EXPECT_EQ(bar->get_value(), 40);
    runFor(1);
    EXPECT_EQ(bar->get_value(), 60);
    runFor(300);  // 60 + 20 passes 75: no more pages
    EXPECT_EQ(bar->get_value(), 60);
    EXPECT_EQ(types(), seq({"changeStart", "change", "change", "change"}));

    release(trackX(75), 110);
    EXPECT_EQ(log.back().type, "changeEnd");
    Timer* trackScrollTimer = bar->getField("trackScrollTimer").as<Timer>();
    ASSERT_NE(trackScrollTimer, nullptr);
    EXPECT_FALSE(trackScrollTimer->get_running());
    // After the release the timer is stopped and its count is back at 0, so the next press starts
    // with the full delay again.
    EXPECT_EQ(trackScrollTimer->get_repeatCount(), 0);
}

// The first page is an animation of 35 ms, so its "change" comes at the end of it and not with the
// press. After the repeat delay a single animation covers the remaining whole pages, with one
// "change" for all of them.
TEST_F(ScrollBarBaseTest, ASmoothTrackPressAnimatesAPageThenTheWholePagesToThePointer) {
    startAt(0);
    double t0 = KitClock::now();
    press(trackX(75), 110);
    EXPECT_EQ(types(), seq({"changeStart"}));
    EXPECT_EQ(bar->get_animator()->get_duration(), 35);
    runFor(60);
    EXPECT_EQ(bar->get_value(), 20);
    EXPECT_EQ(types(), seq({"changeStart", "change"}));

    // Brings the clock to exactly 500 ms after the press.
    runFor(500 - 60);
    EXPECT_EQ(bar->get_animator()->get_duration(), 70);  // two whole pages: 60 + 20 covers 75
    runFor(100);
    EXPECT_EQ(bar->get_value(), 60);
    EXPECT_EQ(types(), seq({"changeStart", "change", "change"}));
    // The second "change" cannot come before the delay of 500 ms and the 70 ms of the two pages
    // have passed.
    EXPECT_GE(log.back().at - t0, 570);
    runFor(1000);
    EXPECT_EQ(bar->get_value(), 60);

    release(trackX(75), 110);
    EXPECT_EQ(types(), seq({"changeStart", "change", "change", "changeEnd"}));
}

// The release does not cut the page short. It goes on to 20, and "changeEnd" waits until its
// "change" has been sent.
TEST_F(ScrollBarBaseTest, AReleaseDuringTheFirstPageEndsItWithChangeEnd) {
    startAt(0);
    press(trackX(75), 110);
    runFor(25);  // the first page's animation is under way
    ASSERT_TRUE(bar->get_animator()->get_isPlaying());
    release(trackX(75), 110);
    EXPECT_EQ(types(), seq({"changeStart"}));
    runFor(100);
    EXPECT_EQ(types(), seq({"changeStart", "change", "changeEnd"}));
    EXPECT_EQ(bar->get_value(), 20);
    // Well past the repeat delay, to show that the release also called off the pages that would
    // have followed.
    runFor(1000);
    EXPECT_EQ(bar->get_value(), 20);
}

TEST_F(ScrollBarBaseTest, AShiftPressJumpsTheThumbsCentreToThePointer) {
    startAt(0);
    stage()->setModifiers({false, false, true});
    double t0 = KitClock::now();
    // trackX(80) is 70 + 112 = 182, and half the thumb makes it 192. The jump takes half the thumb
    // off again, so its left edge stands for 80.
    press(trackX(80) + 10, 110);  // the thumb's centre at the value 80
    EXPECT_EQ(types(), seq({"changeStart"}));
    Animation* a = bar->get_animator();
    // The slide duration of 300 ms is for the whole range, and 80 of 100 takes 0.8 of it, 240.
    EXPECT_EQ(a->get_duration(), 240);
    EXPECT_EQ(a->get_easer(), ScrollBarBase::get_deceleratingSineEaser());
    runFor(120);
    EXPECT_GT(bar->get_value(), 40);  // decelerating: more than half the way at half the time
    // Released halfway: the jump still runs to its target, and "changeEnd" follows the "change"
    // there.
    release(trackX(80) + 10, 110);
    runFor(200);
    EXPECT_EQ(types(), seq({"changeStart", "change", "changeEnd"}));
    EXPECT_EQ(bar->get_value(), 80);
    EXPECT_GE(log[1].at - t0, 240);

    // Without smooth scrolling the jump is immediate, without the start and end.
    bar->set_smoothScrolling(false);
    startAt(0);
    press(trackX(30) + 10, 110);
    EXPECT_EQ(types(), seq({"change"}));
    EXPECT_EQ(bar->get_value(), 30);
    release(trackX(30) + 10, 110);
}

TEST_F(ScrollBarBaseTest, ASnapIntervalRoundsThePageAndTheStep) {
    bar->set_snapInterval(7);
    settleLayout();
    // 20 is nearest to three intervals of 7, so the page becomes 21. The step of 1 is less than
    // one interval and is raised to 7.
    EXPECT_EQ(bar->get_pageSize(), 21);
    EXPECT_EQ(bar->get_stepSize(), 7);
    EXPECT_FALSE(bar->getField("pageSizeChanged").toBool());

    // A zero page size makes an endless move: it ends at once with its events.
    bar->set_snapInterval(0);
    bar->set_pageSize(0);
    settleLayout();
    startAt(0);
    bar->animatePaging(50, bar->get_pageSize());
    EXPECT_EQ(bar->get_value(), 50);
    EXPECT_EQ(types(), seq({"change"}));
    EXPECT_FALSE(bar->get_animator()->get_isPlaying());
}

// Binding a viewport turns on its clipping and attaches two listeners, and both have to be undone
// on the viewport that is replaced. Otherwise a group no longer in use would go on moving the bar.
TEST_F(ScrollBarBaseTest, TheViewportIsFollowedUntilReplaced) {
    auto first = make<Group>();
    auto second = make<Group>();
    bar->set_viewport(first.get());
    EXPECT_TRUE(first->get_clipAndEnableScrolling());
    EXPECT_TRUE(first->hasEventListener(PropertyChangeEvent::PROPERTY_CHANGE));
    EXPECT_TRUE(first->hasEventListener("resize"));
    first->dispatchEvent(make<PropertyChangeEvent>(PropertyChangeEvent::PROPERTY_CHANGE, false, false, std::nullopt,
                                                   Dynamic("contentHeight")));
    // A change of another property goes through the same listener but must not reach the content
    // height handler, so the count stays at 1.
    first->dispatchEvent(make<PropertyChangeEvent>(PropertyChangeEvent::PROPERTY_CHANGE, false, false, std::nullopt,
                                                   Dynamic("width")));
    EXPECT_EQ(bar->contentHeightChanges, 1);

    bar->set_viewport(second.get());
    EXPECT_FALSE(first->get_clipAndEnableScrolling());
    EXPECT_FALSE(first->hasEventListener(PropertyChangeEvent::PROPERTY_CHANGE));
    EXPECT_FALSE(first->hasEventListener("resize"));
    EXPECT_TRUE(second->get_clipAndEnableScrolling());
    // Sent by hand on the replaced viewport: the count would go to 2 if the bar still listened to
    // it.
    first->dispatchEvent(make<PropertyChangeEvent>(PropertyChangeEvent::PROPERTY_CHANGE, false, false, std::nullopt,
                                                   Dynamic("contentHeight")));
    EXPECT_EQ(bar->contentHeightChanges, 1);
    EXPECT_EQ(bar->get_viewport(), second.get());
    // Null lets go of the viewport without a new one, and the clipping is turned off just the
    // same.
    bar->set_viewport(nullptr);
    EXPECT_FALSE(second->get_clipAndEnableScrolling());
}

}  // namespace
