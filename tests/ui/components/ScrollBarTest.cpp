// The vertical and horizontal scroll bars under the vector theme, as a user meets them:
// the thumb's size and place for a range and a page, the binding to a viewport, steps and
// pages measured by the viewport, and wheel turns queued on the headless stage over the
// viewport and over the bar.
#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include <functional>
#include <vector>
#include "kit/utils/KitClock.h"
#include "kit/events/MouseEvent.h"
#include "runtime/Function.h"
#include "tests/ui/UiTestStage.h"
#include "tests/ui/components/StepViewport.h"
#include "ui/components/HScrollBar.h"
#include "ui/components/VScrollBar.h"
#include "ui/core/Injector.h"
#include "ui/core/Theme.h"
#include "ui/skins/themes/VectorTheme.h"
#include "ui/skins/vector/HScrollBarSkin.h"
#include "ui/skins/vector/VScrollBarSkin.h"

namespace {
// Drives real scroll bars on a shared headless stage and checks the geometry, range, value and
// events that result. SetUp empties the stage, switches to a manual clock and maps the theme
// class, which has to happen before a test places its first bar. A test then places bars and often
// a StepViewport, changes properties or queues pointer input, and calls settleLayout before it
// reads what layout produces. The click and wheel helpers run their input through stage frames and
// settle by themselves. The stage is shared, so the loops over cases clear it before they place
// the next bar.
class ScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearUiTestStage();
        KitClock::useManual(100000);
        Injector::mapClass(Dynamic(Theme::staticClass()), Dynamic(VectorTheme::staticClass()));
    }
    void TearDown() override { clearUiTestStage(); }
    static Stage* stage() { return uiTestStage(); }

    template <class Bar>
    static Ref<Bar> placeBar(double x, double y, double w, double h) {
        auto bar = make<Bar>();
        bar->set_x(x);
        bar->set_y(y);
        // NaN leaves that dimension unset, so a test fixes the length of the bar and lets the
        // thickness come from elsewhere. The test has to be isnan, because NaN compares unequal to
        // itself.
        if (!std::isnan(w)) bar->set_width(w);
        if (!std::isnan(h)) bar->set_height(h);
        stage()->addChild(bar.get());
        // Callers read the thumb and the track straight after this returns, so the layout is
        // settled here.
        settleLayout();
        return bar;
    }
    // The viewport is a square with its corner at (20, 20). The default size covers 20 to 120 on
    // both axes, which leaves bars placed at 130 clear of it and puts (60, 60) inside it.
    static Ref<StepViewport> placeViewport(double contentWidth, double contentHeight, double size = 100) {
        auto v = make<StepViewport>(size, size, contentWidth, contentHeight);
        v->set_x(20);
        v->set_y(20);
        stage()->addChild(v.get());
        settleLayout();
        return v;
    }
    static void click(double x, double y) {
        stage()->queueMouseMove(x, y);
        stage()->queueMouseDown(x, y);
        // Press and release go through separate frames, so the press is fully handled before the
        // release arrives.
        stage()->frame();
        stage()->queueMouseUp(x, y);
        stage()->frame();
        settleLayout();
    }
    // Wheel turns seen by the stage after a turn at (x, y): their targets and whether each
    // ended prevented.
    struct Seen {
        std::vector<Object*> targets;
        // Stays false when no turn reaches the stage, and otherwise holds the state of the last
        // one seen.
        bool prevented = false;
    };
    // The listener sits on the stage, where a bubbling turn arrives after the handlers of the
    // viewport and the bars, so it sees the outcome they left. It holds a reference to the local
    // result and must come off before the function returns.
    static Seen wheel(double x, double y, int delta) {
        Seen seen;
        auto listener = closure([&seen](const DynArgs& a) {
            auto* e = a[0].as<Event>();
            seen.targets.push_back(e->target.get());
            seen.prevented = e->isDefaultPrevented();
            return Dynamic();
        });
        stage()->addEventListener(MouseEvent::MOUSE_WHEEL, listener);
        stage()->queueMouseMove(x, y);
        stage()->queueMouseWheel(x, y, delta);
        stage()->frame();
        stage()->removeEventListener(MouseEvent::MOUSE_WHEEL, listener);
        settleLayout();
        return seen;
    }
};
}  // namespace

TEST_F(ScrollBarTest, TheVerticalThumbShowsTheVisibleShareAndTheValue) {
    struct Case {
        const char* name;
        // The thumb's length is ceil(pageSize / (maximum + pageSize) x track), so 100 / 400 x 200
        // = 50. Its offset is value / maximum x (track - thumb), so 150 / 300 x 150 = 75. A page
        // of 20 over 100 gives 33.3, which becomes 34.
        double maximum, pageSize, value;
        double thumbHeight, thumbY;  // y in the track's space
        bool visible;
    };
    // A track of 200: the bar less its two 16-pixel ends.
    const Case cases[] = {
        {"a third of the content, halfway", 300, 100, 150, 50, 75, true},
        {"at the top", 300, 100, 0, 50, 0, true},
        {"at the end", 300, 100, 300, 50, 150, true},
        {"a fractional length takes the next pixel", 100, 20, 0, 34, 0, true},
        {"never below the thumb's minimum", 100000, 10, 0, 15, 0, true},
        {"nothing to scroll: the whole track, hidden", 0, 20, 0, 200, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one stage and one position, so the bar of the previous case has to go
        // first.
        clearUiTestStage();
        auto bar = placeBar<VScrollBar>(10, 10, NAN, 232);
        ASSERT_NE(bar->thumb, nullptr);
        bar->set_maximum(c.maximum);
        bar->set_pageSize(c.pageSize);
        bar->set_value(c.value);
        settleLayout();
        // Checked before the thumb, because the expected thumb numbers are all shares of a
        // 200-pixel track.
        EXPECT_EQ(bar->track->get_height(), 200);
        EXPECT_EQ(bar->thumb->get_height(), c.thumbHeight);
        // The thumb's y also counts the arrow button above the track, so the track's own y is
        // subtracted to get the offset along the track.
        EXPECT_EQ(bar->thumb->get_y() - bar->track->get_y(), c.thumbY);
        EXPECT_EQ(bar->thumb->get_visible(), c.visible);
    }
}

TEST_F(ScrollBarTest, TheHorizontalThumbShowsTheVisibleShareAndTheValue) {
    auto bar = placeBar<HScrollBar>(10, 10, 232, NAN);
    ASSERT_NE(bar->thumb, nullptr);
    bar->set_maximum(100);
    bar->set_pageSize(20);
    bar->set_value(50);
    settleLayout();
    EXPECT_EQ(bar->track->get_width(), 200);
    // ceil(20 / 120 x 200) wide, at 50 x (200 - 33.3) / 100 = 83.3, rounded.
    EXPECT_EQ(bar->thumb->get_width(), 34);
    EXPECT_EQ(bar->thumb->get_x() - bar->track->get_x(), 83);
    EXPECT_TRUE(bar->thumb->get_visible());
    // A value past the end keeps the thumb at the end of the track.
    bar->set_value(100);
    settleLayout();
    // The travel is taken from the exact thumb length of 33.33 and not from the 34 pixels shown.
    // That gives 166.67, which rounds to 167, one more than 200 - 34.
    EXPECT_EQ(bar->thumb->get_x() - bar->track->get_x(), 200 - 34 + 1);  // 166.67 rounded
    // With a range of zero there is nothing to scroll: the thumb fills the track and is hidden,
    // although the value was 100 a moment ago.
    bar->set_maximum(0);
    settleLayout();
    EXPECT_FALSE(bar->thumb->get_visible());
    EXPECT_EQ(bar->thumb->get_width(), 200);
}

TEST_F(ScrollBarTest, PointsOnTheTrackMapToValuesAlongTheThumbsTravel) {
    auto v = placeBar<VScrollBar>(10, 10, NAN, 232);
    auto h = placeBar<HScrollBar>(50, 10, 232, NAN);
    // The casts give the list one element type, since the two Ref classes differ and the loop
    // needs the common base.
    for (ScrollBarBase* bar : {static_cast<ScrollBarBase*>(v.get()), static_cast<ScrollBarBase*>(h.get())}) {
        bar->set_minimum(10);
        bar->set_maximum(110);
        bar->set_pageSize(100);
    }
    settleLayout();
    // Travel = track less thumb.
    double vTravel = v->track->get_height() - v->thumb->get_height();
    double hTravel = h->track->get_width() - h->thumb->get_width();
    // The range 10 to 110 with a page of 100 makes the thumb half the track. Half the travel is 10
    // + 0.5 x 100 = 60 and a quarter is 10 + 0.25 x 100 = 35. The 999 lies on the cross axis and
    // must have no influence.
    EXPECT_DOUBLE_EQ(v->pointToValue(999, vTravel / 2), 60);
    EXPECT_DOUBLE_EQ(h->pointToValue(hTravel / 4, 999), 35);
    // A thumb as long as the track: every point is the minimum.
    v->thumb->set_height(v->track->get_height());
    // Without the fixed size the next layout would compute the thumb from the page again and undo
    // the height just set. With it the travel is zero, a case where a plain division by the travel
    // would break down.
    v->set_fixedThumbSize(true);
    settleLayout();
    EXPECT_EQ(v->pointToValue(0, 0), 10);
    EXPECT_EQ(v->pointToValue(0, 150), 10);
}

TEST_F(ScrollBarTest, ABoundViewportGivesTheRangeThePageAndTheValue) {
    struct Case {
        const char* name;
        bool vertical;
        double content, visible, position;
        // With content present the maximum is content less visible size, 500 - 200 = 300, and the
        // page is the visible size. With no content the maximum follows the position, so 15 stays
        // a legal value.
        double maximum, pageSize, value;
    };
    const Case cases[] = {
        {"vertical, no content yet: the position is the maximum", true, 0, 100, 15, 15, 100, 15},
        {"vertical, 500 in 200", true, 500, 200, 40, 300, 200, 40},
        {"horizontal, no content yet", false, 0, 100, 15, 15, 100, 15},
        {"horizontal, 500 in 200", false, 500, 200, 40, 300, 200, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearUiTestStage();
        // The cross axis gets 50 of content, less than the visible size, so there is nothing to
        // scroll that way.
        auto viewport = placeViewport(c.vertical ? 50 : c.content, c.vertical ? c.content : 50, c.visible);
        Ref<ScrollBarBase> bar = c.vertical ? Ref<ScrollBarBase>(placeBar<VScrollBar>(130, 20, NAN, 100))
                                            : Ref<ScrollBarBase>(placeBar<HScrollBar>(20, 130, 100, NAN));
        // The position is set before the bar is bound, so the bar has to pick it up from the
        // viewport's state and cannot rely on a change event.
        if (c.vertical)
            viewport->set_verticalScrollPosition(c.position);
        else
            viewport->set_horizontalScrollPosition(c.position);
        bar->set_viewport(viewport.get());
        // Checked ahead of settleLayout: binding alone turns clipping on.
        EXPECT_TRUE(viewport->get_clipAndEnableScrolling());
        settleLayout();
        EXPECT_EQ(bar->get_maximum(), c.maximum);
        EXPECT_EQ(bar->get_pageSize(), c.pageSize);
        EXPECT_EQ(bar->get_value(), c.value);
    }

    // The content grows and the viewport is resized: the range follows.
    clearUiTestStage();
    auto viewport = placeViewport(50, 500);
    auto bar = placeBar<VScrollBar>(130, 20, NAN, 100);
    bar->set_viewport(viewport.get());
    // Element 0 is the viewport's content. At 800 high in a viewport of 100 the maximum becomes
    // 700, and after the resize to 200 it becomes 600.
    dynamic_cast<UIComponent*>(viewport->getElementAt(0).get())->set_height(800);
    settleLayout();
    EXPECT_EQ(bar->get_maximum(), 700);
    viewport->set_height(200);
    settleLayout();
    EXPECT_EQ(bar->get_maximum(), 600);
    EXPECT_EQ(bar->get_pageSize(), 200);
    // Scrolling the viewport moves the bar.
    viewport->set_verticalScrollPosition(250);
    settleLayout();
    EXPECT_EQ(bar->get_value(), 250);
}

TEST_F(ScrollBarTest, AValuePastTheMaximumIsClampedInTheBarOnly) {
    auto viewport = placeViewport(50, 500);
    auto bar = placeBar<VScrollBar>(130, 20, NAN, 100);
    bar->set_viewport(viewport.get());
    settleLayout();
    // 500 of content in 100 allows at most 400. The bar stores that limit, while the viewport
    // receives the unclamped 450 until the next layout brings it back to 400.
    bar->setValue(450);
    // The stored field is read by name to see what setValue left there before the next layout
    // commits anything.
    EXPECT_EQ(bar->getField("_value").toNumber(), 400);
    EXPECT_EQ(viewport->get_verticalScrollPosition(), 450);
    // The viewport's report comes back as a pending value, committed clamped.
    settleLayout();
    EXPECT_EQ(bar->get_value(), 400);
    EXPECT_EQ(viewport->get_verticalScrollPosition(), 400);

    auto hViewport = placeViewport(500, 50);
    auto hBar = placeBar<HScrollBar>(20, 130, 100, NAN);
    hBar->set_viewport(hViewport.get());
    settleLayout();
    // The same rule at the lower end: the bar stops at its minimum of 0 and passes -20 on to the
    // viewport. Both are read before any layout could correct them.
    hBar->setValue(-20);
    EXPECT_EQ(hBar->getField("_value").toNumber(), 0);
    EXPECT_EQ(hViewport->get_horizontalScrollPosition(), -20);
}

TEST_F(ScrollBarTest, StepsAndPagesAreTheViewportsAndTheBarKeepsItsOwnSizes) {
    auto viewport = placeViewport(50, 1000);
    // Odd step and page distances, unlike the bar's own stepSize of 1 and its page, show whose
    // numbers a click uses.
    viewport->line = 7;
    viewport->page = 70;
    auto bar = placeBar<VScrollBar>(130, 20, NAN, 100);
    // Without smooth scrolling the value is in place as soon as the click returns, with no
    // animation to wait for.
    bar->set_smoothScrolling(false);
    bar->set_snapInterval(0);
    bar->set_viewport(viewport.get());
    settleLayout();
    // Kept to show below that paging by the viewport's 70 does not overwrite the bar's own
    // pageSize.
    double pageSize = bar->get_pageSize();
    // The down arrow at the bottom, then the track below the thumb.
    click(137, 112);
    EXPECT_EQ(bar->get_value(), 7);
    EXPECT_EQ(viewport->get_verticalScrollPosition(), 7);
    // The track runs from 36 to 104, between the two 16-pixel arrows, and the thumb sits near its
    // top, so y = 95 is a page click: 7 + 70 = 77.
    click(137, 95);
    EXPECT_EQ(bar->get_value(), 77);
    EXPECT_EQ(viewport->get_verticalScrollPosition(), 77);
    EXPECT_EQ(bar->get_stepSize(), 1);
    EXPECT_EQ(bar->get_pageSize(), pageSize);
    // Up by a step.
    click(137, 25);
    EXPECT_EQ(bar->get_value(), 70);

    // A viewport that cannot tell its step leaves the value where it is (not at 0).
    viewport->script = {NAN};
    click(137, 112);
    EXPECT_EQ(bar->get_value(), 70);
    EXPECT_EQ(viewport->get_verticalScrollPosition(), 70);
    // The script is filled again because the arrow click used up its one answer. This time the
    // page click meets the NaN.
    viewport->script = {NAN};
    click(137, 95);
    EXPECT_EQ(bar->get_value(), 70);

    // The horizontal bar steps by the viewport's RIGHT unit.
    auto hViewport = placeViewport(1000, 50);
    hViewport->line = 9;
    auto hBar = placeBar<HScrollBar>(20, 150, 100, NAN);
    hBar->set_smoothScrolling(false);
    hBar->set_viewport(hViewport.get());
    settleLayout();
    click(112, 157);  // the right arrow
    EXPECT_EQ(hBar->get_value(), 9);
    EXPECT_EQ(hViewport->get_horizontalScrollPosition(), 9);
    EXPECT_EQ(hBar->get_stepSize(), 1);
}

TEST_F(ScrollBarTest, AWheelTurnOverTheViewportScrollsThroughTheBar) {
    struct Case {
        const char* name;
        bool vertical, wheelDelta, hideBar;
        // A negative turn scrolls down or right, a positive one up or left. With the turn's size
        // in use -4 means four steps of 10; without it any turn counts as one step. INT_MIN has no
        // positive counterpart in int, which makes it the edge case for counting steps.
        int delta;
        double start;
        double position;
        bool prevented;
    };
    const Case cases[] = {
        {"four down by the turn", true, true, false, -4, 0, 40, true},
        {"one step without the turn's size", true, false, false, -4, 0, 10, true},
        {"three up", true, true, false, 3, 100, 70, true},
        {"a hidden bar ignores it", true, true, true, -4, 0, 0, false},
        {"the largest turn stops at the end", true, true, false, INT_MIN, 0, 900, true},
        {"three right", false, true, false, -3, 0, 30, true},
        {"one left without the turn's size", false, false, false, 3, 100, 90, true},
        {"a hidden horizontal bar ignores it", false, true, true, -3, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearUiTestStage();
        auto viewport = placeViewport(1000, 1000);
        Ref<ScrollBarBase> bar = c.vertical ? Ref<ScrollBarBase>(placeBar<VScrollBar>(130, 20, NAN, 100))
                                            : Ref<ScrollBarBase>(placeBar<HScrollBar>(20, 130, 100, NAN));
        bar->set_viewport(viewport.get());
        bar->useMouseWheelDelta = c.wheelDelta;
        // A hidden bar stays bound to the viewport but must leave the turn alone: no scrolling and
        // no prevented default.
        if (c.hideBar) bar->set_visible(false);
        if (c.vertical)
            viewport->set_verticalScrollPosition(c.start);
        else
            viewport->set_horizontalScrollPosition(c.start);
        settleLayout();
        Seen seen = wheel(60, 60, c.delta);
        EXPECT_EQ(c.vertical ? viewport->get_verticalScrollPosition() : viewport->get_horizontalScrollPosition(),
                  c.position);
        EXPECT_EQ(seen.prevented, c.prevented);
        if (!c.hideBar) {
            EXPECT_EQ(bar->get_value(), c.position);
        }
    }

    // With both bars on one viewport the vertical one scrolls; the horizontal one comes
    // after it and finds the turn taken.
    clearUiTestStage();
    auto viewport = placeViewport(1000, 1000);
    auto v = placeBar<VScrollBar>(130, 20, NAN, 100);
    auto h = placeBar<HScrollBar>(20, 130, 100, NAN);
    // The horizontal bar is bound first, so the vertical bar's precedence cannot come from having
    // registered its listener earlier.
    h->set_viewport(viewport.get());
    v->set_viewport(viewport.get());
    settleLayout();
    wheel(60, 60, -1);
    EXPECT_EQ(viewport->get_verticalScrollPosition(), 10);
    EXPECT_EQ(viewport->get_horizontalScrollPosition(), 0);
}

TEST_F(ScrollBarTest, AWheelTurnOverTheHorizontalBarScrollsItsViewportAndGoesNoFurther) {
    auto viewport = placeViewport(1000, 50);
    auto hBar = placeBar<HScrollBar>(20, 130, 100, NAN);
    hBar->set_viewport(viewport.get());
    settleLayout();
    // Counts the turns that reach the track itself. Zero after a turn over the track means the bar
    // took the turn on its way down, before the part under the pointer.
    int partSaw = 0;
    hBar->track->addEventListener(MouseEvent::MOUSE_WHEEL, closure([&partSaw](const DynArgs&) {
                                      ++partSaw;
                                      return Dynamic();
                                  }));
    Seen seen = wheel(60, 137, -2);  // over the track
    EXPECT_EQ(partSaw, 0);
    // The stage saw the turn once, sent again from the viewport, and taken there.
    ASSERT_EQ(seen.targets.size(), 1u);
    EXPECT_EQ(seen.targets[0], static_cast<Object*>(viewport.get()));
    EXPECT_TRUE(seen.prevented);
    EXPECT_EQ(viewport->get_horizontalScrollPosition(), 10);  // one step: the turn's size is off

    // Without a viewport nothing listens.
    hBar->set_viewport(nullptr);
    seen = wheel(60, 137, -2);
    // Once the binding is gone the turn takes its ordinary way down to the track, so the count
    // rises to 1 and nobody prevents it.
    EXPECT_EQ(partSaw, 1);
    EXPECT_FALSE(seen.prevented);
    // Unbinding has to take the bar's listener off the old viewport too, or that viewport would go
    // on scrolling through a bar that no longer shows it.
    EXPECT_FALSE(viewport->hasEventListener(MouseEvent::MOUSE_WHEEL));
}
