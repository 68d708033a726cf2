#include <gtest/gtest.h>
#include <sys/resource.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>
#include "kit/app/Application.h"
#include "kit/app/Window.h"
#include "kit/events/Event.h"
#include "kit/utils/KitClock.h"
#include "kit/utils/MainThreadQueue.h"
#include "kit/display/MovieClip.h"
#include "kit/display/Sprite.h"
#include "kit/utils/Timer.h"
#include "kit/events/TimerEvent.h"
#include "kit/utils/TimerQueue.h"
#include "runtime/Function.h"

// Counts allocations for the idle-frame test; the array forms route through these by
// default. The nothrow form is replaced too: under AddressSanitizer it would otherwise come
// from the sanitizer and be freed here (std::stable_sort's buffer, for one).
static std::atomic<long> g_allocations{0};
[[gnu::noinline]] void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {
// The loop as the updater configures it: a 600 frames-per-second cap.
Ref<Application> idleApp(bool headless) {
    KitClock::useSystem();
    auto config = make<ApplicationConfig>();
    config->fps = 600;
    config->headless = headless;
    config->window()->width = 200;
    config->window()->height = 100;
    return make<Application>(config);
}

// Answers the timeout's id; a safety net is cleared after exec(), as timers outlive the app.
int quitAfter(Application* app, double ms) {
    return setTimeout(closure([app](const DynArgs&) {
        app->quit(0);
        return Dynamic();
    }), ms);
}

// Runs fn from the loop once the start-up frames are behind it (a window's first present
// compiles its shaders, which is start-up work, not idle work).
void afterStartUp(std::function<void()> fn) {
    setTimeout(closure([fn](const DynArgs&) {
        fn();
        return Dynamic();
    }), 200);
}

double threadCpuMs() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000 + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000;
}

struct Mode {
    const char* name;
    bool headless;
};
const Mode kModes[] = {{"headless", true}, {"window", false}};

// A window needs a display (xvfb-run).
bool skipMode(const Mode& m, Application* app) { return !m.headless && app->isHeadless(); }
}  // namespace

TEST(IdleLoop, StageNeedsAFrameOnlyWhileSomethingWaitsForOne) {
    auto stage = make<Stage>(50, 50);
    EXPECT_TRUE(stage->needsFrame());  // the first paint
    stage->frame();
    EXPECT_FALSE(stage->needsFrame());
    auto sprite = make<Sprite>();
    auto noop = closure([](const DynArgs&) { return Dynamic(); });
    struct Case {
        const char* name;
        std::function<void()> start, stop;
    };
    const Case cases[] = {
        {"enterFrame listener", [&] { sprite->addEventListener(Event::ENTER_FRAME, noop); },
         [&] { sprite->removeEventListener(Event::ENTER_FRAME, noop); }},
        {"exitFrame listener", [&] { sprite->addEventListener(Event::EXIT_FRAME, noop); },
         [&] { sprite->removeEventListener(Event::EXIT_FRAME, noop); }},
        {"render request", [&] { stage->invalidate(); }, [] {}},
        {"queued input", [&] { stage->queueMouseMove(5, 5); }, [] {}},
        {"playing clip",
         [&] {
             auto clip = make<MovieClip>();
             clip->setTotalFrames(3);
             clip->play();
             sprite->addChild(clip.get());
         },
         [&] { sprite->removeChildAt(0); }},
    };
    for (const Case& c : cases) {
        c.start();
        EXPECT_TRUE(stage->needsFrame()) << c.name;
        c.stop();
        stage->frame();
        EXPECT_FALSE(stage->needsFrame()) << c.name;
    }
}

TEST(IdleLoop, AnIdleFrameAllocatesNothing) {
    auto app = idleApp(true);
    Stage* stage = app->get_stage();
    auto sprite = make<Sprite>();
    stage->addChild(sprite.get());
    // Listeners that an idle frame does not call, and a timer that is not due.
    sprite->addEventListener(Event::RENDER, closure([](const DynArgs&) { return Dynamic(); }));
    sprite->addEventListener(Event::ACTIVATE, closure([](const DynArgs&) { return Dynamic(); }));
    int timeout = setTimeout(closure([](const DynArgs&) { return Dynamic(); }), 60000);
    app->step();  // the first paint
    int64_t painted = stage->paintCount(), frames = stage->frameCount();
    long before = g_allocations.load();
    for (int i = 0; i < 100; ++i) app->step();
    long allocations = g_allocations.load() - before;
    EXPECT_EQ(stage->frameCount() - frames, 100);
    EXPECT_EQ(stage->paintCount(), painted);
    EXPECT_EQ(allocations, 0);
    clearTimeout(timeout);
}

TEST(IdleLoop, AnIdleLoopAtTheCapSleepsInsteadOfStepping) {
    for (const Mode& m : kModes) {
        auto app = idleApp(m.headless);
        if (skipMode(m, app.get())) continue;
        double cpu0 = 0, t0 = 0;
        int64_t frames0 = 0;
        afterStartUp([&] {
            cpu0 = threadCpuMs();
            t0 = KitClock::now();
            frames0 = app->get_stage()->frameCount();
            quitAfter(app.get(), 1000);
        });
        app->exec();
        double cpu = threadCpuMs() - cpu0, wall = KitClock::now() - t0;
        EXPECT_GE(wall, 1000) << m.name;
        // Stepping at the cap would be 600 frames; a window may add a few for its own events.
        EXPECT_LE(app->get_stage()->frameCount() - frames0, 10) << m.name;
        EXPECT_LT(cpu, 0.05 * wall) << m.name << ": " << cpu << " ms of CPU in " << wall << " ms";
    }
}

TEST(IdleLoop, TimersFireOnTimeWhileTheLoopSleeps) {
    for (const Mode& m : kModes) {
        auto app = idleApp(m.headless);
        if (skipMode(m, app.get())) continue;
        double start = 0;
        int64_t frames0 = 0;
        std::vector<double> timeoutLate, tickLate;
        auto timer = make<Timer>(100, 3);
        timer->addEventListener(TimerEvent::TIMER, closure([&](const DynArgs&) {
            tickLate.push_back(KitClock::now() - (start + 100.0 * timer->get_currentCount()));
            return Dynamic();
        }));
        timer->addEventListener(TimerEvent::TIMER_COMPLETE, closure([&](const DynArgs&) {
            app->quit(0);
            return Dynamic();
        }));
        afterStartUp([&] {
            start = KitClock::now();
            frames0 = app->get_stage()->frameCount();
            for (double delay : {30.0, 250.0}) {
                double due = start + delay;
                setTimeout(closure([&timeoutLate, due](const DynArgs&) {
                    timeoutLate.push_back(KitClock::now() - due);
                    return Dynamic();
                }), delay);
            }
            timer->start();
        });
        app->exec();
        ASSERT_EQ(timeoutLate.size(), 2u) << m.name;
        ASSERT_EQ(tickLate.size(), 3u) << m.name;
        // Due means due: never early, and late only by the wake-up (a frame is 1.7 ms; the
        // margin is for a loaded machine, far below the seconds of a missed wake-up).
        for (double late : timeoutLate) {
            EXPECT_GE(late, 0) << m.name;
            EXPECT_LT(late, 150) << m.name;
        }
        for (double late : tickLate) {
            EXPECT_GE(late, 0) << m.name;
            EXPECT_LT(late, 150) << m.name;
        }
        // 300 ms at the cap would be 180 frames.
        EXPECT_LE(app->get_stage()->frameCount() - frames0, 20) << m.name;
    }
}

TEST(IdleLoop, APostFromAnotherThreadWakesTheSleepingLoopPromptlyAndInOrder) {
    for (const Mode& m : kModes) {
        auto app = idleApp(m.headless);
        if (skipMode(m, app.get())) continue;
        int safety = quitAfter(app.get(), 5000);  // only when the wake-up never comes
        constexpr int kPosts = 200;
        std::vector<int> order;
        double latency = -1;
        int64_t framesBefore = -1, frames0 = 0;
        std::atomic<double> postedAt{0};
        std::thread worker;
        afterStartUp([&] {
            frames0 = app->get_stage()->frameCount();
            worker = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                postedAt = KitClock::now();
                MainThreadQueue::post([&] {
                    latency = KitClock::now() - postedAt.load();
                    framesBefore = app->get_stage()->frameCount();
                });
                for (int i = 0; i < kPosts; ++i)
                    MainThreadQueue::post([&, i] {
                        order.push_back(i);
                        if (i == kPosts - 1) app->quit(0);
                    });
            });
        });
        app->exec();
        clearTimeout(safety);
        if (worker.joinable()) worker.join();
        EXPECT_GE(latency, 0) << m.name;
        EXPECT_LT(latency, 250) << m.name;
        EXPECT_LE(framesBefore - frames0, 10) << m.name;  // it slept through the 300 ms
        ASSERT_EQ(order.size(), size_t(kPosts)) << m.name;
        for (int i = 0; i < kPosts; ++i) EXPECT_EQ(order[size_t(i)], i) << m.name;
    }
}

TEST(IdleLoop, AFrameListenerAddedWhileAsleepGetsFramesAtTheCap) {
    for (const Mode& m : kModes) {
        auto app = idleApp(m.headless);
        if (skipMode(m, app.get())) continue;
        int safety = quitAfter(app.get(), 5000);
        auto sprite = make<Sprite>();
        std::vector<double> frameTimes;
        std::thread worker([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            MainThreadQueue::post([&] {
                sprite->addEventListener(Event::ENTER_FRAME, closure([&](const DynArgs&) {
                    frameTimes.push_back(KitClock::now());
                    if (frameTimes.size() == 60) app->quit(0);
                    return Dynamic();
                }));
            });
        });
        app->exec();
        clearTimeout(safety);
        worker.join();
        ASSERT_EQ(frameTimes.size(), 60u) << m.name;
        // 59 intervals of at least 1000/600 ms each: the wake-up brings no burst.
        EXPECT_GE(frameTimes.back() - frameTimes.front(), 59 * 1000.0 / 600 - 1) << m.name;
    }
}
