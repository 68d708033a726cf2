// The effect base: targets, forwarded settings, the four events and who keeps an effect alive.
#include "EffectsTestSupport.h"
#include "runtime/Exception.h"
#include "ui/effects/Move.h"
#include "ui/events/EffectEvent.h"

namespace {
using EffectLog = std::vector<String>;

// Records every effect event type dispatched on an effect.
Ref<Function> recordInto(EffectLog& log) {
    // The closure keeps a reference to the log, so the log has to outlive every effect that can
    // still dispatch to it.
    return closure([&log](const DynArgs& a) {
        log.push_back(a[0].as<Event>()->type);
        return Dynamic();
    });
}

// Subscribes to EFFECT_UPDATE as well, although no expected log contains it: an update event
// dispatched in these tests would therefore show up as an extra entry and fail the comparison.
void listenAll(Effect* e, const Ref<Function>& f) {
    for (const String* t : {&EffectEvent::EFFECT_START, &EffectEvent::EFFECT_END, &EffectEvent::EFFECT_STOP,
                            &EffectEvent::EFFECT_REPEAT, &EffectEvent::EFFECT_UPDATE})
        e->addEventListener(*t, f);
}

// A target with plain x and y fields, which Move reads for its start values and writes while it
// runs.
Ref<DynamicObject> point(double x, double y) {
    return DynamicObject::of({{"x", Dynamic(x)}, {"y", Dynamic(y)}});
}
}  // namespace

class EffectTest : public EngineTest {};

TEST_F(EffectTest, NewEffectDefaultsAndForwardedSettings) {
    auto e = make<Effect>();
    EXPECT_EQ(e->get_duration(), 500);
    EXPECT_EQ(e->get_startDelay(), 0);
    EXPECT_EQ(e->get_repeatCount(), 1);
    EXPECT_EQ(e->get_repeatBehavior(), "loop");
    EXPECT_EQ(e->get_repeatDelay(), 0);
    EXPECT_EQ(e->get_easer().get(), Animation::get_defaultEaser().get());
    EXPECT_EQ(e->get_targets()->length(), 0);
    EXPECT_TRUE(e->get_target().isNull());
    EXPECT_FALSE(e->get_isPlaying() || e->get_started() || e->get_isReverse() || e->get_isPaused());
    // Settings live in the animation, unchecked.
    e->setField("duration", Dynamic(-5.0));
    // Written by name on the effect and read back below from its animator, which shows that the
    // effect forwards them.
    e->setField("repeatBehavior", Dynamic("reverse"));
    e->setField("repeatCount", Dynamic(0));
    e->setField("startDelay", Dynamic(7.0));
    e->setField("repeatDelay", Dynamic(9.0));
    // A null easer is stored as null and does not fall back to the default easer.
    e->setField("easer", Dynamic());
    EXPECT_EQ(e->animator->get_duration(), -5);
    EXPECT_EQ(e->animator->get_repeatBehavior(), "reverse");
    EXPECT_EQ(e->animator->get_repeatCount(), 0);
    EXPECT_EQ(e->animator->get_startDelay(), 7);
    EXPECT_EQ(e->animator->get_repeatDelay(), 9);
    EXPECT_FALSE(e->animator->get_easer());
    // By class path the first argument is the target.
    Ref<Object> byName = ClassRegistry::find("org.zavevuzo.kivUI.effects.supportClasses.Effect")->create({Dynamic("t")});
    // The target here is a plain string: construction accepts a value that has nothing to animate.
    EXPECT_EQ(byName->getField("target").toString(), "t");
    EXPECT_TRUE(byName->getClass()->isSubclassOf(ClassRegistry::find("org.zavevuzo.kivUI.core.IEffect")));
}

TEST_F(EffectTest, TargetsAreOneSharedArray) {
    auto a = point(1, 1), b = point(2, 2), c = point(3, 3);
    auto e = make<Effect>(Dynamic(a));
    Ref<Array> list = e->get_targets();
    ASSERT_EQ(list->length(), 1);
    // Replaces the content of the array and does not append, so the length stays 1.
    e->set_target(Dynamic(b));
    EXPECT_EQ(e->get_target().asObject(), b.get());
    EXPECT_EQ(list->length(), 1);
    e->set_target(Dynamic());
    EXPECT_EQ(list->length(), 0);
    EXPECT_EQ(e->get_targets().get(), list.get());  // emptied in place

    // Nulls at both ends and between the values, so that removing them must work at each position.
    auto mine = Array::of({Dynamic(), Dynamic(a), Dynamic(), Dynamic(b), Dynamic()});
    e->set_targets(mine);
    EXPECT_EQ(mine->length(), 2);  // the caller's array lost its nulls
    EXPECT_EQ(e->get_targets().get(), mine.get());
    mine->push(Dynamic(c));
    EXPECT_EQ(e->get_targets()->length(), 3);

    // A null array throws, and the check after it shows that the previous array stays in place.
    EXPECT_THROW(e->set_targets(nullptr), DynamicException);
    EXPECT_EQ(e->get_targets().get(), mine.get());
}

TEST_F(EffectTest, PlayKeepsOrReplacesTheTargetsBeforeBuildingPaths) {
    auto a = point(10, 0), b = point(20, 0);
    auto m = make<Move>(Dynamic(a));
    // Only the x end value is set; the start value is left for play to take from the target.
    m->xTo = 50;
    m->play(nullptr);
    auto paths = m->animator->get_motionPaths();
    // One path for x and one for y, although only xTo was set.
    ASSERT_EQ(paths->length(), 2);
    EXPECT_EQ(paths->items[0].get("valueFrom").toNumber(), 10);
    m->play(Array::of({Dynamic(b)}));
    // Fetched again, so the check holds whether play refills the vector or replaces it. The length
    // is still 2 and not 4, because each play builds the paths anew.
    paths = m->animator->get_motionPaths();
    ASSERT_EQ(paths->length(), 2);
    EXPECT_EQ(paths->items[0].get("valueFrom").toNumber(), 20);
    EXPECT_EQ(m->get_target().asObject(), b.get());
}

TEST_F(EffectTest, EventsFollowTheAnimation) {
    struct Case {
        const char* name;
        std::function<void(Effect*)> act;
        EffectLog want;
    };
    // Bounded at 200 frames, or 3400 ms, so an effect that never ends fails its comparison instead
    // of hanging the test.
    auto runOut = [](Effect* e) {
        e->play();
        for (int i = 0; i < 200 && e->get_started(); ++i) frameAfter(17);
    };
    const Case cases[] = {
        {"play to the end", runOut, {"effectStart", "effectEnd"}},
        {"three cycles",
         [&](Effect* e) {
             // Three cycles give two repeat events, since the first cycle is announced by
             // effectStart.
             e->set_repeatCount(3);
             e->set_duration(100);
             runOut(e);
         },
         {"effectStart", "effectRepeat", "effectRepeat", "effectEnd"}},
        {"stop when idle", [](Effect* e) { e->stop(); }, {"effectStop", "effectEnd"}},
        {"stop while playing",
         [](Effect* e) {
             // Stopping dispatches effectStop and then effectEnd, so a listener for the end also
             // hears about an effect that was cut short.
             e->play();
             frameAfter(17);
             e->stop();
         },
         {"effectStart", "effectStop", "effectEnd"}},
        {"end when idle", [](Effect* e) { e->end(); }, {"effectStart", "effectEnd"}},
        {"end when started",
         [](Effect* e) {
             // With the delay, play dispatches nothing yet. Because the animation already counts
             // as started, end does not make up for the missing effectStart, unlike in the idle
             // case above.
             e->set_startDelay(100);
             e->play();
             e->end();
         },
         {"effectEnd"}},
        {"reset while playing",
         [](Effect* e) {
             // Unlike stop, reset dispatches no effectEnd.
             e->play();
             e->reset();
         },
         {"effectStart", "effectStop"}},
        {"pause, resume, reverse",
         [](Effect* e) {
             e->play();
             frameAfter(17);
             e->pause();
             frameAfter(17);
             // The frame after resume starts the animation again, which gives the second
             // effectStart. Pausing, resuming and reversing have no events of their own.
             e->resume();
             e->reverse();
             frameAfter(17);
             e->reverse();
         },
         {"effectStart", "effectStart"}},
    };
    for (const Case& c : cases) {
        // Declared before the effect so that it is destroyed after it.
        EffectLog log;
        auto e = make<Move>(Dynamic(point(0, 0)));
        listenAll(e.get(), recordInto(log));
        c.act(e.get());
        EXPECT_EQ(log, c.want) << c.name;
        // Some cases leave the effect running. The active animation would keep it alive into the
        // next round, where it would write to a log that no longer exists.
        stopAll();
    }
}

TEST_F(EffectTest, StartIsDispatchedInsidePlayAndResetLeavesNothingToAnimate) {
    EffectLog log;
    auto target = point(0, 0);
    auto m = make<Move>(Dynamic(target));
    m->xTo = 100;
    listenAll(m.get(), recordInto(log));
    m->play();
    EXPECT_EQ(log, EffectLog{"effectStart"});
    // Holding the old array makes it possible to tell a replaced array from one emptied in place,
    // which is what setting a null target does.
    Ref<Array> before = m->get_targets();
    m->reset();
    EXPECT_NE(m->get_targets().get(), before.get());
    EXPECT_EQ(before->length(), 1);  // the old array is left as it was
    EXPECT_EQ(m->get_targets()->length(), 0);
    // NaN marks an end value that is not set.
    EXPECT_TRUE(std::isnan(m->xTo));
    m->play();
    EXPECT_EQ(m->animator->get_motionPaths()->length(), 0);
    // Longer than the default duration of 500 ms, so any path left over from before the reset
    // would have moved the target by now.
    frameAfter(600);
    EXPECT_EQ(target->getField("x").toNumber(), 0);
}

TEST_F(EffectTest, ActiveEffectHeldByNobodyFinishesAndIsFreedAfterwards) {
    EffectLog log;
    auto target = point(0, 0);
    // Observes the effect without keeping it alive; a strong reference here would defeat the test.
    WeakRef<Move> watch;
    {
        auto m = make<Move>(Dynamic(target));
        m->xTo = 40;
        m->set_duration(100);
        m->addEventListener(EffectEvent::EFFECT_END, recordInto(log));
        m->play();
        watch = WeakRef<Move>(m);
    }
    EXPECT_TRUE(watch.lock());  // the running animation keeps it
    // At 17 ms a frame, the 100 ms run is over on the sixth frame (102 ms); the limit of 20 leaves
    // room without looping forever.
    for (int i = 0; i < 20 && log.empty(); ++i) frameAfter(17);
    EXPECT_EQ(log, EffectLog{"effectEnd"});
    EXPECT_EQ(target->getField("x").toNumber(), 40);
    EXPECT_FALSE(watch.lock());  // and the effect-animation pair did not leak

    // An idle effect is freed at once, with its animation.
    int64_t live = Object::liveCount();
    {
        auto m = make<Move>(Dynamic(target));
        m->play();
        m->stop();
    }
    EXPECT_EQ(Object::liveCount(), live);
}
