/*
 * Pins down what one stage frame does and in which order: posted work, timers, clip advance,
 * "enterFrame", "exitFrame", "render" and painting. Tests on the fixture move a manual clock and
 * call frame() themselves, so time passes only when a test says so, and most results are read from
 * a log that listeners append to. The clock, timers, broadcast lists and renderer are shared by
 * the whole process, which is why the fixture restores the clock and a test that installs a
 * renderer has to get rid of it again.
 */
#include <gtest/gtest.h>
#include <thread>
#include "kit/display/Error.h"
#include "kit/utils/KitClock.h"
#include "kit/display/KitState.h"
#include "kit/utils/MainThreadQueue.h"
#include "kit/display/MovieClip.h"
#include "kit/display/Shape.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "kit/text/TextField.h"
#include "kit/utils/Timer.h"
#include "kit/events/TimerEvent.h"
#include "kit/utils/TimerQueue.h"
#include "kit/events/UncaughtErrorEvent.h"
#include "runtime/Exception.h"
#include "runtime/Trace.h"

namespace {
using StageFrameLog = std::vector<String>;

// The closure holds the log by reference and the tag by value, so the log must outlive every
// object or timer that can still call it.
Ref<Function> note(StageFrameLog& log, String tag) {
    return closure([&log, tag](const DynArgs& a) {
        log.push_back(tag);
        return Dynamic();
    });
}

// The stage is a member, so it is built before SetUp switches to the manual clock. Manual time
// starts at 1000 rather than 0, and readings such as getTimer() include that start.
class StageFrame : public ::testing::Test {
protected:
    void SetUp() override { KitClock::useManual(1000); }
    void TearDown() override { KitClock::useSystem(); }
    Ref<Stage> stage = make<Stage>(100, 100);
};
}  // namespace

TEST_F(StageFrame, EnterFrameReachesObjectsOffTheListThenExitFrame) {
    StageFrameLog log;
    // Held by a local reference but not added to the stage, so only a broadcast can reach it.
    auto offList = make<Shape>();
    auto onList = make<Sprite>();
    stage->addChild(onList.get());
    offList->addEventListener("enterFrame", note(log, "off:enter"));
    onList->addEventListener("enterFrame", note(log, "on:enter"));
    offList->addEventListener("exitFrame", note(log, "off:exit"));
    stage->frame();
    // The "enterFrame" pass finishes for both objects before "exitFrame" begins; within the pass
    // the order is that of registration, not of the display list.
    EXPECT_EQ(log, (StageFrameLog{"off:enter", "on:enter", "off:exit"}));
    log.clear();
    stage->frame();
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(StageFrame, RemovedListenersAndDeadObjectsLeaveTheBroadcast) {
    StageFrameLog log;
    auto listener = note(log, "x");
    {
        // The block's end drops the last reference. Listening for a broadcast must not keep an
        // object alive, or "gone" would appear in the log.
        auto gone = make<Shape>();
        gone->addEventListener("enterFrame", note(log, "gone"));
    }
    auto s = make<Shape>();
    s->addEventListener("enterFrame", listener);
    // Removal is given the same function object that was added, which is why it is kept in a
    // variable instead of being made inline twice.
    s->removeEventListener("enterFrame", listener);
    stage->frame();
    EXPECT_TRUE(log.empty());
}

TEST_F(StageFrame, RenderOnlyAfterInvalidateAndAnInvalidateDuringRenderWaitsAFrame) {
    StageFrameLog log;
    int renders = 0;
    auto onStage = make<Sprite>(), offStage = make<Sprite>();
    stage->addChild(onStage.get());
    offStage->addEventListener("render", note(log, "off-stage render"));
    stage->addEventListener("enterFrame", note(log, "enter"));
    // Four frames follow: no request, so no render; a request from outside, so one render; the
    // request made inside that render, so one more; then none, because the second render asks for
    // nothing.
    onStage->addEventListener("render", closure([&](const DynArgs&) {
        log.push_back("render");
        if (++renders == 1) stage->invalidate();  // asks for the next frame's render
        return Dynamic();
    }));
    stage->frame();
    EXPECT_EQ(log, (StageFrameLog{"enter"}));
    log.clear();
    stage->invalidate();
    stage->frame();
    EXPECT_EQ(log, (StageFrameLog{"enter", "render"}));
    log.clear();
    stage->frame();
    EXPECT_EQ(log, (StageFrameLog{"enter", "render"}));
    log.clear();
    stage->frame();
    EXPECT_EQ(log, (StageFrameLog{"enter"}));
}

TEST_F(StageFrame, RenderListenersRunByPriority) {
    StageFrameLog log;
    // Registered first but with priority -1000, so it runs after the listener of priority 0:
    // priority outranks registration order.
    stage->addEventListener("render", note(log, "late"), false, -1000);
    stage->addEventListener("render", note(log, "layout"), false, 0);
    stage->invalidate();
    stage->frame();
    EXPECT_EQ(log, (StageFrameLog{"layout", "late"}));
}

TEST_F(StageFrame, OneShotTimerFiresOnceOnTheFrameAfterItsDelay) {
    StageFrameLog log;
    {
        auto t = make<Timer>(1000, 1);
        t->addEventListener("timer", note(log, "timer"));
        t->addEventListener("timerComplete", note(log, "complete"));
        t->start();
    }  // a running timer keeps itself alive
    struct Step {
        double advance;
        size_t expected;
    };
    // The steps add up to 0, 500, 999 and 1000 ms. At 1000 the tick and the completion arrive in
    // the same frame, so the size jumps from 0 to 2 and then stays there however far the clock
    // moves.
    const Step steps[] = {{0, 0}, {500, 0}, {499, 0}, {1, 2}, {1000, 2}, {5000, 2}};
    for (const Step& s : steps) {
        KitClock::advance(s.advance);
        stage->frame();
        EXPECT_EQ(log.size(), s.expected) << "after +" << s.advance;
    }
    EXPECT_EQ(log, (StageFrameLog{"timer", "complete"}));
    // The finished timer has left the shared queue as well, so nothing holds it any longer on that
    // side.
    EXPECT_EQ(TimerQueue::pending(), 0u);
}

TEST_F(StageFrame, RepeatingTimerStopResetAndDelay) {
    auto t = make<Timer>(100, 3);
    int ticks = 0;
    t->addEventListener("timer", closure([&](const DynArgs&) { ++ticks; return Dynamic(); }));
    t->start();
    EXPECT_TRUE(t->get_running());
    // Ten intervals pass, but the repeat count of 3 ends the timer after the third tick.
    for (int i = 0; i < 10; ++i) {
        KitClock::advance(100);
        stage->frame();
    }
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(t->get_currentCount(), 3);
    EXPECT_FALSE(t->get_running());
    // The reset clears the count, so the timer can be started again. It ticks once more, for a
    // total of 4, and after stop() a further 1000 ms adds nothing.
    t->reset();
    EXPECT_EQ(t->get_currentCount(), 0);
    t->start();
    KitClock::advance(100);
    stage->frame();
    t->stop();
    KitClock::advance(1000);
    stage->frame();
    EXPECT_EQ(ticks, 4);
    // A rejected delay must leave the old one in place.
    EXPECT_THROW(t->set_delay(-1), DynamicException);
    EXPECT_DOUBLE_EQ(t->get_delay(), 100);
}

// A listener of a one-shot's tick may make it repeat (a first delay, then a faster pace);
// a listener that stops or resets it on its last tick keeps it stopped.
TEST_F(StageFrame, ALastTickListenerCanKeepATimerGoing) {
    auto t = make<Timer>(500, 1);
    std::vector<double> at;
    double start = KitClock::now();
    // The timer is captured by reference: a counted reference here would form a cycle, timer to
    // listener to timer.
    t->addEventListener("timer", closure([&](const DynArgs&) {
        at.push_back(KitClock::now() - start);
        // True on the first tick only, since the count is then set to 0, which means no limit.
        if (t->get_repeatCount() == 1) {
            t->set_delay(35);
            t->set_repeatCount(0);
        }
        // Stopping at the fourth tick ends an endless timer: 500, then 535, 570 and 605. The 700
        // steps of 1 ms run past 640 and 675, where further ticks would show.
        if (at.size() == 4) t->stop();
        return Dynamic();
    }));
    t->start();
    for (int i = 0; i < 700; ++i) {
        KitClock::advance(1);
        stage->frame();
    }
    EXPECT_EQ(at, (std::vector<double>{500, 535, 570, 605}));
    EXPECT_FALSE(t->get_running());

    auto once = make<Timer>(100, 1);
    int ticks = 0;
    once->addEventListener("timer", closure([&](const DynArgs&) {
        ++ticks;
        // The reset puts the count back to 0 during the last tick. That must not be taken as room
        // for another tick, so five intervals still give one.
        once->reset();
        return Dynamic();
    }));
    once->start();
    for (int i = 0; i < 5; ++i) {
        KitClock::advance(100);
        stage->frame();
    }
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(once->get_running());
}

TEST_F(StageFrame, SetTimeoutRunsOnceAndClearTimeoutStopsIt) {
    StageFrameLog log;
    // The list after the delay becomes the closure's arguments, so a[0] is 7 and the entry reads
    // "kept:7".
    int kept = setTimeout(closure([&](const DynArgs& a) {
        log.push_back("kept:" + a[0].toString());
        return Dynamic();
    }), 1000, {Dynamic(7)});
    int cleared = setTimeout(note(log, "cleared"), 1000);
    EXPECT_NE(kept, cleared);
    clearTimeout(cleared);
    // One millisecond short of the delay nothing may run; the next millisecond makes it due, and
    // the extra frame shows that it does not repeat.
    KitClock::advance(999);
    stage->frame();
    EXPECT_TRUE(log.empty());
    KitClock::advance(1);
    stage->frame();
    stage->frame();
    EXPECT_EQ(log, (StageFrameLog{"kept:7"}));
    // 1000 from SetUp plus the 999 and 1 advanced here.
    EXPECT_EQ(getTimer(), 2000);
}

TEST_F(StageFrame, TimeoutsDueTogetherRunInScheduleOrderAndNewOnesWait) {
    StageFrameLog log;
    setTimeout(closure([&](const DynArgs&) {
        log.push_back("a");
        // A delay of 0 is due at once, yet it must wait for the next frame; otherwise a callback
        // that keeps scheduling itself would hold the current frame forever.
        setTimeout(note(log, "nested"), 0);  // next frame
        return Dynamic();
    }), 10);
    setTimeout(note(log, "b"), 10);
    // Scheduled last but due at 5, so it runs before "a" and "b". Those two are both due at 10 and
    // keep their scheduling order.
    setTimeout(note(log, "early"), 5);
    KitClock::advance(10);
    stage->frame();
    EXPECT_EQ(log, (StageFrameLog{"early", "a", "b"}));
    stage->frame();
    EXPECT_EQ(log.back(), "nested");
}

TEST_F(StageFrame, MainThreadQueueRunsBeforeTimersAndInOrder) {
    StageFrameLog log;
    // Scheduled before the posts and already due, so only the order of phases inside the frame can
    // put it last.
    setTimeout(note(log, "timer"), 0);
    MainThreadQueue::post([&] { log.push_back("posted1"); });
    MainThreadQueue::post([&] { log.push_back("posted2"); });
    stage->frame();
    EXPECT_EQ(log, (StageFrameLog{"posted1", "posted2", "timer"}));
}

TEST_F(StageFrame, UncaughtErrorsReachTheStageAndTheFrameGoesOn) {
    StageFrameLog log;
    auto a = make<Shape>(), b = make<Shape>();
    // The return type is spelled out because the body has no return statement, and the lambda
    // would otherwise return void.
    a->addEventListener("enterFrame", closure([](const DynArgs&) -> Dynamic { Error::raise("boom"); }));
    b->addEventListener("enterFrame", note(log, "b still runs"));
    stage->addEventListener("uncaughtError", closure([&](const DynArgs& args) {
        auto* e = args[0].as<UncaughtErrorEvent>();
        log.push_back("caught:" + asError(e->get_error())->message);
        e->preventDefault();
        return Dynamic();
    }));
    stage->frame();
    EXPECT_EQ(log, (StageFrameLog{"caught:boom", "b still runs"}));
}

TEST_F(StageFrame, MovieClipFramesAndScripts) {
    auto mc = make<MovieClip>();
    StageFrameLog log;
    // Scripts are given as pairs of a zero-based index and a function, while labels and goto calls
    // count from 1: index 0 is frame 1 and index 2 is frame 3. The highest of them gives the clip
    // its 3 frames.
    mc->addFrameScript({Dynamic(0), Dynamic(note(log, "f1")), Dynamic(2), Dynamic(note(log, "f3"))});
    mc->addFrameLabel("end", 3);
    EXPECT_EQ(mc->get_totalFrames(), 3);
    mc->gotoAndStop(Dynamic("end"));
    EXPECT_EQ(mc->get_currentFrame(), 3);
    EXPECT_EQ(mc->get_currentFrameLabel(), "end");
    mc->gotoAndPlay(Dynamic(2));
    stage->frame();  // 2 -> 3
    stage->frame();  // 3 -> 1 (loops)
    EXPECT_EQ(mc->get_currentFrame(), 1);
    mc->stop();
    stage->frame();
    EXPECT_EQ(mc->get_currentFrame(), 1);
    // The first "f3" comes from gotoAndStop("end"), the second from playing 2 to 3, and "f1" from
    // the loop. The frame after stop() adds nothing.
    EXPECT_EQ(log, (StageFrameLog{"f3", "f3", "f1"}));
    mc->gotoAndStop(Dynamic(99));  // clamped
    EXPECT_EQ(mc->get_currentFrame(), 3);
    EXPECT_THROW(mc->gotoAndStop(Dynamic("nowhere")), DynamicException);
}

TEST_F(StageFrame, PaintsOnlyWhenSomethingChanged) {
    int painted = 0;
    Stage::setRenderer([&](Stage&, uint32_t* px, int w, int h, int) {
        ++painted;
        // The stage colour is given without alpha and painted opaque, so 0x123456 becomes
        // 0xFF123456.
        EXPECT_EQ(px[0], 0xFF123456u);
        EXPECT_EQ(w * h, 100 * 100);
    });
    stage->set_color(0x123456);
    stage->frame();
    // Later checks compare with this count, so the test does not depend on how many paints the
    // first frame takes.
    int afterFirst = painted;
    EXPECT_GE(afterFirst, 1);
    stage->frame();
    EXPECT_EQ(painted, afterFirst);
    auto s = make<Shape>();
    stage->addChild(s.get());
    stage->frame();
    EXPECT_EQ(painted, afterFirst + 1);
    // The renderer is shared and captures a local by reference, so it must be removed before that
    // local goes out of scope.
    Stage::setRenderer(nullptr);
}

// Each stage paints for its own changes: a change on one stage is not taken by another
// stage's frame, whichever frames first.
TEST_F(StageFrame, StagesPaintForTheirOwnChanges) {
    auto other = make<Stage>(50, 50);
    // One frame on each stage settles its first paint, so the counts taken next start from a quiet
    // state.
    stage->frame();
    other->frame();
    int64_t mine = stage->paintCount(), theirs = other->paintCount();
    auto s = make<Shape>();
    stage->addChild(s.get());
    other->frame();
    stage->frame();
    EXPECT_EQ(other->paintCount(), theirs);
    EXPECT_EQ(stage->paintCount(), mine + 1);
    // Drawing into a shape that is already attached is a change of its own, separate from adding
    // the shape, and costs its stage one more paint.
    s->get_graphics()->beginFill(0xFF0000);
    s->get_graphics()->drawRect(0, 0, 10, 10);
    other->frame();
    stage->frame();
    EXPECT_EQ(other->paintCount(), theirs);
    EXPECT_EQ(stage->paintCount(), mine + 2);
    auto off = make<Shape>();  // off every stage: nobody paints
    off->set_x(5);
    other->frame();
    stage->frame();
    EXPECT_EQ(other->paintCount(), theirs);
    EXPECT_EQ(stage->paintCount(), mine + 2);
}

// The reset leaves nothing of one user for the next: no broadcast listener, timer, playing
// clip, clipboard text, pointer position or replaced renderer.
TEST_F(StageFrame, ResetForgetsTheSharedState) {
    StageFrameLog log;
    auto listener = make<Shape>();
    listener->addEventListener("enterFrame", note(log, "enter"));
    setTimeout(note(log, "timeout"), 0);
    auto clip = make<MovieClip>();
    // Index 1 is frame 2, so the script runs when the clip first advances from frame 1. Until then
    // it has logged nothing.
    clip->addFrameScript({Dynamic(1), Dynamic(note(log, "clip"))});
    clip->play();
    TextField::setClipboardText("kept");
    stage->queueMouseMove(30, 40);
    stage->processInput();
    // The listener is on no stage, yet it reads the pointer: the position is shared state, and
    // therefore something the reset has to clear.
    EXPECT_DOUBLE_EQ(listener->get_mouseX(), 30);
    int custom = 0;
    Stage::setRenderer([&](Stage&, uint32_t*, int, int, int) { ++custom; });

    KitState::reset();
    KitClock::useManual(2000);
    stage->set_color(0x00FF00);
    stage->frame();
    stage->frame();
    // The broadcast, the zero-delay timeout and the playing clip each had a chance to log in these
    // two frames.
    EXPECT_EQ(log, StageFrameLog{});
    EXPECT_FALSE(clip->get_isPlaying());
    EXPECT_EQ(TextField::clipboardText(), "");
    EXPECT_DOUBLE_EQ(listener->get_mouseX(), 0);
    EXPECT_EQ(custom, 0);
    ASSERT_TRUE(stage->pixels());
    EXPECT_EQ(stage->pixels()[0], 0xFF00FF00u);  // the display renderer painted

    // Objects that listen or play again after the reset are served again, all their
    // listeners; clips advance before "enterFrame".
    listener->addEventListener("enterFrame", note(log, "again"));
    // Adding "again" puts the object back in the broadcast with its old listener too, so the next
    // frame logs both "enter" and "again".
    clip->play();
    stage->frame();
    EXPECT_EQ(log, (StageFrameLog{"clip", "enter", "again"}));
}

// Debug builds stop when another thread changes the display tree or runs a frame.
TEST(MainThreadCheck, AnotherThreadStopsTheProgramInDebugBuilds) {
#ifdef NDEBUG
    GTEST_SKIP() << "checked in debug builds only";
#else
    // The "threadsafe" style runs the statement in a freshly started copy of the test program,
    // which suits tests that start threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto stage = make<Stage>(10, 10);
    auto shape = make<Shape>();
    EXPECT_DEATH(std::thread([&] { stage->frame(); }).join(), "belong to the main thread");
    EXPECT_DEATH(std::thread([&] { stage->addChild(shape.get()); }).join(), "belong to the main thread");
    // The deaths happened in child processes, so the stage and shape here are untouched and can
    // still be used from the main thread.
    stage->addChild(shape.get());
    stage->frame();
    EXPECT_EQ(shape->get_stage(), stage.get());
#endif
}

TEST_F(StageFrame, TimerReadingWrapsAsAThirtyTwoBitCounter) {
    // The clock's milliseconds lose their fraction and keep their low 32 bits, read as signed. One
    // past the largest int is the smallest, written as -2147483647 - 1 because 2147483648 does not
    // fit an int. 2^32 + 1500.4 gives 1500.
    struct Case {
        double clockMs;
        int expected;
    } cases[] = {
        {2147483647.0, 2147483647},
        {2147483648.0, -2147483647 - 1},
        {4294967295.0, -1},
        {4294967296.0 + 1500.4, 1500},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.clockMs);
        KitClock::useManual(c.clockMs);
        EXPECT_EQ(getTimer(), c.expected);
    }
    // The unsigned difference of two readings across the wrap is the time that passed.
    KitClock::useManual(4294967296.0 - 700);
    // The clock stands 700 below 2^32, so the reading is -700, or 4294966596 unsigned. After 1500
    // ms it reads 800, and 800 - 4294966596 modulo 2^32 is 1500.
    uint32_t start = uint32_t(getTimer());
    KitClock::advance(1500);
    EXPECT_EQ(uint32_t(getTimer()) - start, 1500u);
}
