// The sliders under the vector theme, as a user meets them: presses and drags injected at
// stage points, slides timed by the manual clock. The thumb shows the pending value; a
// track press slides it there, a drag commits live or on release.
#include <gtest/gtest.h>
#include <cmath>
#include "kit/events/MouseEvent.h"
#include "tests/ui/components/ButtonSupport.h"
#include "ui/components/Button.h"
#include "ui/components/HSlider.h"
#include "ui/components/UIAsset.h"
#include "ui/components/VSlider.h"
#include "ui/core/SkinPartUtil.h"
#include "ui/effects/animation/Animation.h"

using namespace buttontest;

namespace {
const std::initializer_list<const char*> kSliderEvents = {"thumbPress", "changeStart", "thumbDrag",
                                                           "change",     "thumbRelease", "changeEnd"};

std::vector<String> seq(std::initializer_list<const char*> items) {
    return std::vector<String>(items.begin(), items.end());
}

class SliderTest : public ButtonTest {
protected:
    void TearDown() override {
        // A slide a failed check left running must not reach the next test.
        while (Animation::activeCount() > 0)
            Animation::removeAnimation(Animation::get_activeAnimations()->items[0].as<Animation>());
        ButtonTest::TearDown();
    }

    template <class T>
    static Ref<T> placeSlider(double x, double y, double w, double h) {
        auto s = make<T>();
        s->set_x(x);
        s->set_y(y);
        s->set_width(w);
        s->set_height(h);
        stage()->addChild(s.get());
        settleLayout();
        return s;
    }
    // A vertical slider at (20, 20): track 110 high, thumb 10 high, so the thumb travels 100.
    Ref<VSlider> verticalSlider() {
        auto s = placeSlider<VSlider>(20, 20, 11, 110);
        s->thumb->set_height(10);
        settleLayout();
        return s;
    }
    // The stage point whose press on the track asks for value v (0..10) of that slider.
    static double trackYFor(double v) { return 20 + (100 - v * 10) + 5; }

    // Runs ms milliseconds a frame each, logging "update" whenever the drawn value moves,
    // ahead of what the same frame dispatched (the animation draws before it ends).
    void run(VSlider* s, EventLog& log, double ms, std::vector<double>* drawn = nullptr) {
        double last = s->get_pendingValue();
        for (double t = 0; t < ms; t += 1) {
            size_t before = log.lines.size();
            KitClock::advance(1);
            stage()->frame();
            if (s->get_pendingValue() != last) {
                last = s->get_pendingValue();
                log.lines.insert(log.lines.begin() + long(before), "update");
                if (drawn) drawn->push_back(last);
            }
        }
    }
    // The log with runs of "update" folded into one and the times cut off.
    static std::vector<String> folded(const std::vector<String>& lines) {
        std::vector<String> out;
        for (const String& l : lines) {
            String type = l.substr(0, l.find('@'));
            if (!(type == "update" && !out.empty() && out.back() == "update")) out.push_back(type);
        }
        return out;
    }
    // The time of the first line of that type; -1 when none.
    static int timeOf(const std::vector<String>& lines, const String& type) {
        for (const String& l : lines)
            if (l.substr(0, l.find('@')) == type && l.find('@') != String::npos)
                return std::stoi(l.substr(l.find('@') + 1));
        return -1;
    }
    // The shared animation clock ticks 60 times a second: an end lands on the first tick
    // at or after it is due.
    static void expectEndsAt(const std::vector<String>& lines, int due) {
        for (const char* type : {"change", "changeEnd"}) {
            int t = timeOf(lines, type);
            EXPECT_GE(t, due) << type;
            EXPECT_LT(t, due + 17) << type;
        }
    }
};
}  // namespace

TEST_F(SliderTest, ANewSliderSpansZeroToTenWithItsThreeParts) {
    for (auto* cls : {VSlider::staticClass(), HSlider::staticClass()}) {
        Ref<Object> made = cls->create({});
        auto* s = dynamic_cast<SliderBase*>(made.get());
        ASSERT_NE(s, nullptr) << cls->path();
        EXPECT_EQ(s->get_maximum(), 10) << cls->path();
        EXPECT_EQ(s->get_pendingValue(), 0);
        EXPECT_TRUE(s->get_liveDragging());
        EXPECT_TRUE(s->get_showTrackHighlight());
        EXPECT_EQ(s->get_slideDuration(), 300);
        EXPECT_EQ(s->get_hostComponentKey().asClass(), cls);
        Ref<VectorObject> parts = SkinPartUtil::getSkinParts(s);
        ASSERT_EQ(parts->items.size(), 3u);
        EXPECT_EQ(parts->items[0].toString(), "thumb");
        EXPECT_EQ(parts->items[1].toString(), "track");
        EXPECT_EQ(parts->items[2].toString(), "trackHighlight");
    }
    EXPECT_EQ(ClassRegistry::find("org.zavevuzo.kivUI.components.supportClasses.SliderBase"),
              SliderBase::staticClass());
}

TEST_F(SliderTest, TheVerticalThumbRunsFromTheMaximumAtTheTopToTheMinimumAtTheBottom) {
    auto s = verticalSlider();
    ASSERT_TRUE(s->thumb && s->track && s->trackHighlight);
    EXPECT_EQ(s->track->get_height(), 110);
    auto* highlight = dynamic_cast<UIAsset*>(s->trackHighlight.get());
    ASSERT_NE(highlight, nullptr);
    EXPECT_FALSE(highlight->get_mouseEnabled());
    EXPECT_FALSE(highlight->get_mouseChildren());
    const struct {
        double value, thumbY, highlightY, highlightHeight;
    } cases[] = {{10, 0, 10, 100}, {0, 100, 110, 0}, {5, 50, 60, 50}, {2, 80, 90, 20}};
    for (const auto& c : cases) {
        s->set_value(c.value);
        settleLayout();
        EXPECT_EQ(s->get_pendingValue(), c.value);
        EXPECT_EQ(s->thumb->get_y(), c.thumbY) << c.value;
        EXPECT_EQ(highlight->get_y(), c.highlightY) << c.value;
        EXPECT_EQ(highlight->get_height(), c.highlightHeight) << c.value;
    }

    // With no slide, a press on the track commits the value under the thumb's centre.
    s->set_slideDuration(0);
    EventLog log;
    log.watch(s.get(), kSliderEvents);
    click(25, 20 + 50 + 5);
    EXPECT_EQ(s->get_value(), 5);
    EXPECT_EQ(s->thumb->get_y(), 50);
    EXPECT_EQ(log.take(), seq({"change"}));
    // A press off the thumb whose snapped value is the one shown sends nothing (6.5 → 5).
    s->set_snapInterval(5);
    settleLayout();
    click(25, trackYFor(6.5));
    EXPECT_TRUE(log.take().empty());
    EXPECT_EQ(s->get_value(), 5);
}

TEST_F(SliderTest, ATrackPressSlidesTheThumbInTimeProportionalToTheDistance) {
    auto s = verticalSlider();
    s->set_value(2);
    settleLayout();
    EventLog log;
    log.withTime = true;
    log.watch(s.get(), kSliderEvents);
    press(25, trackYFor(7));
    EXPECT_EQ(log.take(), seq({"changeStart@0"}));
    log.withTime = false;
    std::vector<double> drawn;
    run(s.get(), log, 149, &drawn);
    // Still sliding: the committed value waits for the end, the thumb follows what is drawn.
    EXPECT_EQ(s->get_value(), 2);
    EXPECT_LT(s->get_pendingValue(), 7);
    EXPECT_EQ(s->thumb->get_y(), std::floor(100 - s->get_pendingValue() * 10 + 0.5));
    ASSERT_GT(drawn.size(), 3u);
    for (size_t i = 1; i < drawn.size(); ++i) EXPECT_GT(drawn[i], drawn[i - 1]);
    // Decelerating: more than half the way in the first half of the time.
    EXPECT_GT(drawn[drawn.size() / 2], 4.5);
    log.withTime = true;
    run(s.get(), log, 30);
    std::vector<String> lines = log.take();
    EXPECT_EQ(folded(lines), seq({"update", "change", "changeEnd"}));
    expectEndsAt(lines, 150);
    EXPECT_EQ(s->get_value(), 7);
    EXPECT_EQ(s->get_pendingValue(), 7);
    EXPECT_EQ(s->thumb->get_y(), 30);
    release(25, trackYFor(7));
}

TEST_F(SliderTest, ASliderThatHasSlidGoesWhenItsLastOwnerLetsGo) {
    // Its animation calls back into it and must not hold it.
    WeakRef<VSlider> watch;
    {
        auto s = verticalSlider();
        s->set_value(2);
        settleLayout();
        EventLog log;
        press(25, trackYFor(7));
        run(s.get(), log, 200);
        release(25, trackYFor(7));
        EXPECT_EQ(s->get_value(), 7);
        watch = WeakRef<VSlider>(s);
        stage()->removeChild(s.get());
    }
    settleLayout();
    EXPECT_TRUE(watch.expired());
}

TEST_F(SliderTest, APressDuringASlideCommitsWhereTheThumbIsAndStartsAgainFromThere) {
    auto s = verticalSlider();
    s->set_value(2);
    settleLayout();
    EventLog log;
    log.watch(s.get(), kSliderEvents);
    click(25, trackYFor(7));
    run(s.get(), log, 75);
    std::vector<String> lines;
    double shown = s->get_pendingValue();
    ASSERT_GT(shown, 2);
    ASSERT_LT(shown, 7);
    log.take();
    // Back toward 0: the interrupted slide ends at its snapped value first.
    click(25, trackYFor(0));
    EXPECT_EQ(log.take(), seq({"change", "changeEnd", "changeStart"}));
    double committed = std::floor(shown + 0.5);
    EXPECT_EQ(s->get_value(), committed);
    // The new slide lasts 300 ms × committed / 10.
    double length = 300 * committed / 10;
    log.withTime = true;
    log.start = KitClock::now();
    run(s.get(), log, length + 30);
    lines = log.take();
    EXPECT_EQ(folded(lines), seq({"update", "change", "changeEnd"}));
    expectEndsAt(lines, int(length));
    EXPECT_EQ(s->get_value(), 0);

    // A press on the thumb during a slide ends it too, before the drag begins.
    click(25, trackYFor(10));
    run(s.get(), log, 100);
    log.take();
    log.withTime = false;
    double y = s->thumb->get_y() + 20 + 5;
    press(25, y);
    EXPECT_EQ(log.take(), seq({"change", "changeEnd", "thumbPress", "changeStart"}));
    EXPECT_EQ(s->get_value(), s->get_pendingValue());
    run(s.get(), log, 400);
    EXPECT_TRUE(log.take().empty());
    release(25, y);
    EXPECT_EQ(log.take(), seq({"thumbRelease", "changeEnd"}));
}

TEST_F(SliderTest, DraggingCommitsOnEveryMoveOrOnlyOnRelease) {
    for (bool live : {true, false}) {
        auto s = verticalSlider();
        s->set_value(5);
        s->set_liveDragging(live);
        settleLayout();
        EventLog log;
        log.watch(s.get(), kSliderEvents);
        press(25, 20 + 50 + 5);  // the thumb's centre
        ASSERT_EQ(log.take(), seq({"thumbPress", "changeStart"})) << live;
        // Three frames, each moving the pointer 20 pixels up in small moves: 7, 9, then 10.
        for (int f = 1; f <= 3; ++f) {
            for (int i = 1; i <= 4; ++i) stage()->queueMouseMove(25, 75 - (f - 1) * 20 - i * 5);
            stage()->frame();
            EXPECT_EQ(s->get_pendingValue(), std::min(10, 5 + 2 * f)) << live << " frame " << f;
            EXPECT_EQ(s->get_value(), live ? s->get_pendingValue() : 5) << live;
        }
        settleLayout();
        EXPECT_EQ(s->thumb->get_y(), 0) << live;
        // Past the top the value stays at the maximum: no further drag event.
        stage()->queueMouseMove(25, 5);
        stage()->frame();
        release(25, 5);
        if (live)
            EXPECT_EQ(log.take(), seq({"thumbDrag", "change", "thumbDrag", "change", "thumbDrag", "change",
                                       "thumbRelease", "changeEnd"}));
        else
            EXPECT_EQ(log.take(), seq({"thumbDrag", "thumbDrag", "thumbDrag", "thumbRelease", "changeEnd", "change"}));
        EXPECT_EQ(s->get_value(), 10) << live;

        // Dragged away and back before the release: nothing to commit in deferred mode.
        press(25, 20 + 5);
        stage()->queueMouseMove(25, 45);
        stage()->frame();
        stage()->queueMouseMove(25, 25);
        stage()->frame();
        release(25, 25);
        if (live)
            EXPECT_EQ(log.take(), seq({"thumbPress", "changeStart", "thumbDrag", "change", "thumbDrag", "change",
                                       "thumbRelease", "changeEnd"}));
        else
            EXPECT_EQ(log.take(),
                      seq({"thumbPress", "changeStart", "thumbDrag", "thumbDrag", "thumbRelease", "changeEnd"}));
        stage()->removeChild(s.get());
    }
}

TEST_F(SliderTest, TheHorizontalHighlightCoversTheTrackUpToTheThumb) {
    // Track 111, thumb 11: the thumb travels 100, so value 4 puts it at x 40.
    auto s = placeSlider<HSlider>(30, 40, 111, 11);
    s->set_value(4);
    settleLayout();
    auto* highlight = dynamic_cast<UIAsset*>(s->trackHighlight.get());
    ASSERT_NE(highlight, nullptr);
    EXPECT_EQ(s->thumb->get_x(), 40);
    EXPECT_EQ(highlight->get_x(), 0);
    EXPECT_EQ(highlight->get_width(), 40);
    EXPECT_TRUE(highlight->get_visible());

    // A press on the track at x 60 of the thumb's centre slides there (2 × 30 ms).
    EventLog log;
    log.withTime = true;
    log.watch(s.get(), kSliderEvents);
    click(30 + 60 + 5.5, 45);
    wait(90);
    std::vector<String> lines = log.take();
    EXPECT_EQ(folded(lines), seq({"changeStart", "change", "changeEnd"}));
    EXPECT_EQ(timeOf(lines, "changeStart"), 0);
    expectEndsAt(lines, 60);
    EXPECT_EQ(s->get_value(), 6);
    EXPECT_EQ(s->thumb->get_x(), 60);
    EXPECT_EQ(highlight->get_width(), 60);

    // Turned off, the highlight hides at once and is left where it was.
    s->set_showTrackHighlight(false);
    EXPECT_FALSE(highlight->get_visible());
    s->set_value(1);
    settleLayout();
    EXPECT_EQ(s->thumb->get_x(), 10);
    EXPECT_EQ(highlight->get_width(), 60);

    // A highlight attached later starts hidden.
    auto later = make<HSlider>();
    later->set_showTrackHighlight(false);
    later->set_y(100);
    later->set_width(111);
    stage()->addChild(later.get());
    settleLayout();
    ASSERT_NE(later->trackHighlight, nullptr);
    EXPECT_FALSE(later->trackHighlight->get_visible());
}

TEST_F(SliderTest, WhatCannotBeAnimatedCommitsAtOnce) {
    // A range of 0 or a duration that is not a positive number: the press commits the value
    // with one "change" instead of a slide that divides by zero or never ends.
    const struct {
        const char* name;
        double maximum, duration;
        double pending;  // shown before the press
        double pressed, committed;
    } cases[] = {
        {"empty range", 0, 300, 5, 3, 0},
        {"no duration", 10, 0, 2, 7, 7},
        {"NaN duration", 10, NAN, 2, 7, 7},
        {"endless duration", 10, INFINITY, 2, 7, 7},
        {"negative duration", 10, -300, 2, 7, 7},
    };
    for (const auto& c : cases) {
        auto s = verticalSlider();
        s->set_maximum(c.maximum);
        s->set_value(c.pending);
        settleLayout();
        s->set_slideDuration(c.duration);
        s->set_pendingValue(c.pending);
        EventLog log;
        log.watch(s.get(), kSliderEvents);
        click(25, trackYFor(c.pressed));
        EXPECT_EQ(log.take(), seq({"change"})) << c.name;
        EXPECT_EQ(s->get_value(), c.committed) << c.name;
        EXPECT_EQ(s->get_pendingValue(), c.committed) << c.name;
        EXPECT_EQ(Animation::activeCount(), 0) << c.name;
        wait(50);
        EXPECT_TRUE(log.take().empty()) << c.name;
        stage()->removeChild(s.get());
    }

    // A running slide is ended, committed, before a press that commits at once.
    auto s = verticalSlider();
    EventLog log;
    log.watch(s.get(), kSliderEvents);
    click(25, trackYFor(10));
    wait(100);
    s->set_slideDuration(0);
    log.take();
    click(25, trackYFor(1));
    EXPECT_EQ(log.take(), seq({"change", "changeEnd", "change"}));
    wait(400);
    EXPECT_TRUE(log.take().empty());
    EXPECT_EQ(s->get_value(), 1);
}

TEST_F(SliderTest, PendingAndCommittedValuesOutsideASlide) {
    auto s = verticalSlider();
    EventLog log;
    log.watch(s.get(), kSliderEvents);
    // Before any slide there is nothing to stop.
    s->stopAnimation();
    EXPECT_TRUE(log.take().empty());
    EXPECT_EQ(s->animator, nullptr);
    EXPECT_EQ(s->get_value(), 0);
    // A commit past the maximum: the value is clamped, the drawn value is not.
    s->setValue(12);
    EXPECT_EQ(s->get_value(), 10);
    EXPECT_EQ(s->get_pendingValue(), 12);
    settleLayout();
    EXPECT_EQ(s->thumb->get_y(), -20);
    // A disabled slider takes no track press.
    s->setValue(0);
    s->set_enabled(false);
    settleLayout();
    click(25, trackYFor(5));
    wait(400);
    EXPECT_TRUE(log.take().empty());
    EXPECT_EQ(s->get_value(), 0);
}
