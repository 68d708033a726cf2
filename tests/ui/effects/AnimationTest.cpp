// The animation engine driven by the stage's frames on a manual clock.
#include <cmath>
#include <functional>
#include <utility>
#include "EffectsTestSupport.h"
#include "kit/utils/Timer.h"
#include "kit/events/UncaughtErrorEvent.h"
#include "runtime/Exception.h"
#include "ui/effects/animation/MotionPath.h"
#include "ui/effects/animation/RepeatBehavior.h"
#include "ui/effects/easing/Sine.h"

namespace {
// An animation of one value "v" whose callbacks write what happens into a log.
struct Probe {
    std::vector<String> log;
    Ref<Animation> anim;
    // Extra work for the update callback, run after logging.
    std::function<void(Animation*)> onUpdate;

    explicit Probe(double from = 0, double to = 100, double duration = 500) {
        auto cb = [this](const char* what) {
            return closure([this, what](const DynArgs& a) {
                auto* an = a.empty() ? nullptr : a[0].as<Animation>();
                String entry = what;
                if (entry == "update") entry += ":" + an->get_currentValue()->getField("v").toString();
                log.push_back(entry);
                if (String(what) == "update" && onUpdate) onUpdate(an);
                return Dynamic();
            });
        };
        anim = make<Animation>(cb("update"));
        anim->startFunction = cb("start");
        anim->endFunction = cb("end");
        anim->repeatFunction = cb("repeat");
        anim->stopFunction = cb("stop");
        anim->set_easer(nullptr);  // linear, so values read exactly
        anim->set_duration(duration);
        anim->get_motionPaths()->items.emplace_back(make<MotionPath>("v", from, to));
    }
    double value() const { return anim->get_currentValue()->getField("v").toNumber(); }
    int count(const String& what) const {
        int n = 0;
        for (const String& e : log) n += e == what || e.rfind(what + ":", 0) == 0;
        return n;
    }
    std::vector<String> take() { return std::exchange(log, {}); }
};
using Log = std::vector<String>;
}  // namespace

class AnimationTest : public EngineTest {};

TEST_F(AnimationTest, NewAnimationDefaultsAndSharedStatics) {
    auto a = make<Animation>();
    EXPECT_EQ(a->get_duration(), 500);
    EXPECT_EQ(a->get_repeatCount(), 1);
    EXPECT_EQ(a->get_repeatBehavior(), "loop");
    EXPECT_EQ(a->get_startDelay(), 0);
    EXPECT_EQ(a->get_repeatDelay(), 0);
    EXPECT_EQ(a->get_easer().get(), Animation::get_defaultEaser().get());
    auto* sine = dynamic_cast<Sine*>(Animation::get_defaultEaser().get());
    ASSERT_NE(sine, nullptr);
    EXPECT_EQ(sine->get_easeInFraction(), 0.5);
    EXPECT_EQ(make<Animation>()->get_easer().get(), sine);  // one shared instance
    EXPECT_TRUE(a->get_currentValue()->fieldNames().empty());
    Ref<VectorObject> paths = a->get_motionPaths();
    EXPECT_EQ(paths->length(), 0);
    EXPECT_EQ(a->get_motionPaths().get(), paths.get());
    EXPECT_FALSE(a->get_isPlaying() || a->get_started() || a->get_isPaused() || a->get_isReverse());
    EXPECT_EQ(Animation::get_TIMER_RESOLUTION(), 16.666666666666668);
    EXPECT_EQ(Animation::get_currentIntervalIndex(), -1);

    // By class path: the first argument is the update callback.
    ClassInfo* c = ClassRegistry::find("org.zavevuzo.kivUI.effects.animation.Animation");
    int updates = 0;
    auto cb = closure([&](const DynArgs&) { ++updates; return Dynamic(); });
    Ref<Object> byName = c->create({Dynamic(cb.get())});
    byName->getField("motionPaths").as<VectorObject>()->items.emplace_back(
        ClassRegistry::find("org.zavevuzo.kivUI.effects.animation.MotionPath")->create({Dynamic("w"), Dynamic(2.0)}));
    byName->callMethod("play", {});
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(byName->getField("currentValue").get("w").toNumber(), 2);
    EXPECT_EQ(ClassRegistry::find("org.zavevuzo.kivUI.effects.animation.RepeatBehavior")->getStatic("REVERSE").toString(),
              "reverse");
}

TEST_F(AnimationTest, PlayStartsAndUpdatesBeforeItReturnsThenFramesRunItToTheEnd) {
    size_t idlePending = TimerQueue::pending();
    Probe p;
    p.anim->play();
    EXPECT_EQ(p.take(), (Log{"start", "update:0"}));
    EXPECT_TRUE(p.anim->get_isPlaying());
    ASSERT_TRUE(Animation::timer);
    EXPECT_TRUE(Animation::timer->get_running());
    EXPECT_EQ(Animation::timer->get_delay(), Animation::get_TIMER_RESOLUTION());
    frameAfter(17);
    EXPECT_EQ(p.take(), (Log{"update:3.4"}));
    frameAfter(233);
    EXPECT_EQ(p.take(), (Log{"update:50"}));  // a late frame fires one tick, at the clock's time
    frameAfter(250);
    EXPECT_EQ(p.take(), (Log{"update:100", "end"}));
    EXPECT_FALSE(p.anim->get_started());
    EXPECT_EQ(Animation::activeCount(), 0);
    EXPECT_FALSE(Animation::timer->get_running());
    EXPECT_EQ(TimerQueue::pending(), idlePending);  // nothing of the engine is left waiting

    // The next play restarts the same timer.
    Timer* shared = Animation::timer.get();
    Probe q;
    q.anim->play();
    EXPECT_EQ(Animation::timer.get(), shared);
    EXPECT_TRUE(shared->get_running());
}

TEST_F(AnimationTest, StartDelayCallsNothingButHoldsTheStartValues) {
    Probe p(10, 20, 100);
    p.anim->set_startDelay(100);
    p.anim->play();
    EXPECT_TRUE(p.log.empty());
    EXPECT_EQ(p.value(), 10);
    frameAfter(50);
    frameAfter(40);
    EXPECT_TRUE(p.log.empty());
    EXPECT_FALSE(p.anim->get_isPlaying());
    frameAfter(20);  // 110 ms: 10 ms into the cycle
    EXPECT_EQ(p.take(), (Log{"start", "update:11"}));
    // end during the delay of a started play calls no startFunction.
    Probe q;
    q.anim->set_startDelay(100);
    q.anim->play();
    q.anim->end();
    EXPECT_EQ(q.take(), (Log{"update:100", "end"}));
}

TEST_F(AnimationTest, ReverseRepeatsAlternateAndEvenCountsEndOnTheStartValues) {
    struct Case {
        int repeatCount;
        double endValue;
        bool endsReversed;
    };
    for (const Case& c : {Case{2, 0, true}, Case{3, 100, false}, Case{4, 0, true}}) {
        Probe p(0, 100, 100);
        p.anim->set_repeatBehavior(RepeatBehavior::REVERSE);
        p.anim->set_repeatCount(c.repeatCount);
        p.anim->play();
        for (int i = 0; i < 100 && p.anim->get_started(); ++i) frameAfter(17);
        EXPECT_FALSE(p.anim->get_started()) << c.repeatCount;
        EXPECT_EQ(p.count("start"), 1);
        EXPECT_EQ(p.count("repeat"), c.repeatCount - 1);
        EXPECT_EQ(p.count("end"), 1);
        EXPECT_EQ(p.value(), c.endValue) << c.repeatCount;
        EXPECT_EQ(p.anim->get_isReverse(), c.endsReversed);  // as the last cycle left it
    }
    // Unlimited with "reverse": every later cycle calls repeatFunction, directions alternate.
    Probe p(0, 100, 100);
    p.anim->set_repeatBehavior("reverse");
    p.anim->set_repeatCount(0);
    p.anim->play();
    std::vector<bool> directions;
    for (int i = 0; i < 60; ++i) {
        bool wasPlaying = p.anim->get_isPlaying();
        frameAfter(17);
        if (!wasPlaying && p.anim->get_isPlaying()) directions.push_back(p.anim->get_isReverse());
    }
    ASSERT_GE(directions.size(), 5u);
    for (size_t i = 0; i < directions.size(); ++i) EXPECT_EQ(directions[i], i % 2 == 0) << i;
    EXPECT_EQ(p.count("repeat"), int(directions.size()));
    EXPECT_EQ(p.count("end"), 0);
    EXPECT_TRUE(p.anim->get_started());
    // "loop" and anything else run every cycle forward.
    Probe loop(0, 100, 100);
    loop.anim->set_repeatBehavior("sideways");
    loop.anim->set_repeatCount(3);
    loop.anim->play();
    for (int i = 0; i < 60 && loop.anim->get_started(); ++i) frameAfter(17);
    EXPECT_EQ(loop.value(), 100);
    EXPECT_FALSE(loop.anim->get_isReverse());
}

TEST_F(AnimationTest, PauseAndResume) {
    // Paused in the delay: the whole schedule moves by the paused time.
    Probe p(0, 100, 100);
    p.anim->set_startDelay(100);
    double t0 = now();
    p.anim->play();
    frameAfter(50);
    p.anim->pause();
    EXPECT_TRUE(p.anim->get_isPaused());
    EXPECT_EQ(Animation::activeCount(), 0);
    EXPECT_FALSE(Animation::timer->get_running());
    frameAfter(1000);
    p.anim->resume();
    EXPECT_EQ(p.anim->pauseTime, -1);
    EXPECT_EQ(p.anim->startTime, t0 + 1000);
    while (now() + 17 < t0 + 1100) frameAfter(17);
    EXPECT_TRUE(p.log.empty());
    frameAfter(17);
    EXPECT_EQ(p.count("start"), 1);

    // Paused while playing: the next step calls startFunction again.
    Probe q(0, 100, 500);
    q.anim->play();
    frameAfter(17);
    q.anim->pause();
    EXPECT_FALSE(q.anim->get_isPlaying());
    q.take();
    frameAfter(17);
    EXPECT_TRUE(q.log.empty());
    q.anim->resume();
    frameAfter(17);
    EXPECT_EQ(q.take(), (Log{"start", "update:6.8"}));

    // Resume without pause and pause before play do nothing.
    Probe idle;
    idle.anim->pause();
    EXPECT_FALSE(idle.anim->get_isPaused());
    idle.anim->play();
    idle.anim->resume();
    EXPECT_EQ(idle.anim->pauseTime, 0);
}

TEST_F(AnimationTest, PausedFlagSurvivesPlayStopAndEnd) {
    Probe p;
    p.anim->play();
    frameAfter(17);
    p.anim->pause();
    double pausedAt = now();
    p.anim->play();
    EXPECT_TRUE(p.anim->get_isPaused());
    frameAfter(100);
    double before = p.anim->startTime;
    p.anim->resume();  // still runs: startTime moves by the time since that old pause
    EXPECT_EQ(p.anim->startTime, before + (now() - pausedAt));
    p.anim->pause();
    p.anim->stop();
    EXPECT_TRUE(p.anim->get_isPaused());
    p.anim->end();
    EXPECT_TRUE(p.anim->get_isPaused());
}

TEST_F(AnimationTest, StopEndAndZeroDuration) {
    // stop calls stopFunction, never endFunction, also when idle; values stay.
    Probe p;
    p.anim->stop();
    EXPECT_EQ(p.take(), (Log{"stop"}));
    p.anim->play();
    frameAfter(250);
    p.take();
    p.anim->stop();
    EXPECT_EQ(p.take(), (Log{"stop"}));
    EXPECT_EQ(p.value(), 50);
    EXPECT_FALSE(p.anim->get_started());

    // end when idle: start, update (start values), update (end values), end.
    Probe q(5, 9);
    q.anim->end();
    EXPECT_EQ(q.take(), (Log{"start", "update:5", "update:9", "end"}));

    // Zero duration: the whole play inside play, then once more on the next tick.
    Probe z(0, 100, 0);
    z.anim->play();
    EXPECT_EQ(z.take(), (Log{"start", "update:100", "end"}));
    EXPECT_EQ(Animation::activeCount(), 1);
    frameAfter(17);
    EXPECT_EQ(z.take(), (Log{"start", "update:100", "end"}));
    EXPECT_EQ(Animation::activeCount(), 0);
    z.anim->seek(0);
    EXPECT_EQ(z.value(), 100);

    // Nothing is validated: NaN and negative settings go through the same arithmetic.
    Probe n(0, 100, NAN);
    n.anim->set_repeatCount(-1);
    n.anim->play();
    EXPECT_EQ(n.count("end"), 1);
    EXPECT_TRUE(std::isnan(n.value()));
}

TEST_F(AnimationTest, ReverseAndSeek) {
    // First cycle: reverse runs back to the start values and takes as long as it had run.
    Probe p(0, 100, 500);
    p.anim->play();
    frameAfter(100);
    frameAfter(100);
    EXPECT_EQ(p.value(), 40);
    p.anim->reverse();
    EXPECT_TRUE(p.anim->get_isReverse());
    EXPECT_EQ(p.value(), 40);  // no jump
    p.anim->reverse();          // already reversed: nothing
    frameAfter(100);
    EXPECT_DOUBLE_EQ(p.value(), 20);
    frameAfter(100);
    EXPECT_EQ(p.value(), 0);
    EXPECT_EQ(p.count("end"), 1);

    // A later cycle with start delay 100 and repeat delay 0: seek(200) shows 200 ms, the
    // next step continues from about 300 ms.
    Probe q(0, 100, 500);
    q.anim->set_startDelay(100);
    q.anim->set_repeatCount(2);
    q.anim->play();
    for (int i = 0; i < 80 && !(q.anim->playedTimes == 1 && q.anim->get_isPlaying()); ++i) frameAfter(17);
    ASSERT_EQ(q.anim->playedTimes, 1);
    q.anim->seek(200);
    EXPECT_EQ(q.value(), 40);
    frameAfter(17);
    EXPECT_DOUBLE_EQ(q.value(), 63.4);  // 317 ms into the cycle

    // reverse while waiting does nothing.
    Probe w(0, 100, 500);
    w.anim->set_startDelay(100);
    w.anim->play();
    w.anim->reverse();
    EXPECT_FALSE(w.anim->get_isReverse());
}

TEST_F(AnimationTest, TickOrderSurvivesRemovalAndAdditionInsideIt) {
    Probe a, b, c;
    Probe added;
    std::vector<int> indexSeen;
    a.onUpdate = [&](Animation* an) {
        if (a.count("update") == 2) an->stop();  // stops itself inside the tick
    };
    b.onUpdate = [&](Animation*) {
        indexSeen.push_back(Animation::get_currentIntervalIndex());
        if (b.count("update") == 2) added.anim->play();
    };
    a.anim->play();
    b.anim->play();
    c.anim->play();
    EXPECT_EQ(Animation::activeCount(), 3);
    indexSeen.clear();
    frameAfter(17);
    // a stopped itself at index 0: b still steps (now at index 0), then c, then the one
    // b added, inside the same tick.
    EXPECT_EQ(a.count("update"), 2);
    EXPECT_EQ(b.count("update"), 2);
    EXPECT_EQ(c.count("update"), 2);
    EXPECT_EQ(indexSeen, (std::vector<int>{0}));
    EXPECT_EQ(added.take(), (Log{"start", "update:0", "update:0"}));
    EXPECT_EQ(Animation::get_currentIntervalIndex(), -1);
    Ref<VectorObject> active = Animation::get_activeAnimations();
    ASSERT_EQ(active->length(), 3);
    EXPECT_EQ(active->items[0].asObject(), b.anim.get());
    EXPECT_EQ(active->items[1].asObject(), c.anim.get());
    EXPECT_EQ(active->items[2].asObject(), added.anim.get());
    // Adding an active animation again changes nothing.
    Animation::addAnimation(c.anim.get());
    EXPECT_EQ(Animation::get_activeAnimations()->length(), 3);
}

TEST_F(AnimationTest, ThrowingCallbackIsReportedAndTheTickGoesOn) {
    Probe bad, good;
    std::vector<String> reported;
    auto onError = closure([&](const DynArgs& a) {
        auto* e = a[0].as<UncaughtErrorEvent>();
        reported.push_back(e->get_error().toString());
        e->preventDefault();
        return Dynamic();
    });
    stage()->addEventListener(UncaughtErrorEvent::UNCAUGHT_ERROR, onError);
    bad.onUpdate = [&](Animation*) {
        if (bad.count("update") == 2) throwValue(Dynamic("boom"));
    };
    bad.anim->play();
    good.anim->play();
    frameAfter(17);
    stage()->removeEventListener(UncaughtErrorEvent::UNCAUGHT_ERROR, onError);
    EXPECT_EQ(reported, (std::vector<String>{"boom"}));
    EXPECT_EQ(good.count("update"), 2);  // stepped after the failing one
    EXPECT_EQ(Animation::get_currentIntervalIndex(), -1);
    frameAfter(17);
    EXPECT_EQ(bad.count("update"), 3);  // and the failing one goes on as well

    // A null motion path is skipped.
    Probe holes;
    holes.anim->get_motionPaths()->items.insert(holes.anim->get_motionPaths()->items.begin(), Dynamic());
    holes.anim->play();
    frameAfter(250);
    EXPECT_EQ(holes.value(), 50);
}
