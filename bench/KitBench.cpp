// Kit benchmarks: event dispatch through a deep tree, hit testing many objects, and an
// idle frame loop (run with --idle=SECONDS [--headless] under /usr/bin/time for CPU use).
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <random>
#include "kit/app/Application.h"
#include "kit/utils/KitClock.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "kit/utils/TimerQueue.h"
#include "runtime/ClassInfo.h"

namespace {

// One million bubbling events dispatched at the leaf of a 10-level tree with one capture
// and one bubble listener on every level.
void BM_DispatchMillionThroughTenLevels(benchmark::State& state) {
    auto stage = make<Stage>(100, 100);
    std::vector<Ref<Sprite>> chain;
    DisplayObjectContainer* parent = stage.get();
    int64_t calls = 0;
    // One closure serves both phases on each level, so calls adds up capture and bubble calls
    // alike; it is captured by reference and must outlive the dispatches.
    auto count = closure([&calls](const DynArgs&) {
        ++calls;
        return Dynamic();
    });
    for (int i = 0; i < 10; ++i) {
        auto s = make<Sprite>();
        s->addEventListener("ping", count, true);
        s->addEventListener("ping", count, false);
        parent->addChild(s.get());
        parent = s.get();
        chain.push_back(s);
    }
    Sprite* leaf = chain.back().get();
    for (auto _ : state) {
        // A fresh event is made for each dispatch, so its allocation is part of the measured time.
        for (int i = 0; i < 1000000; ++i) leaf->dispatchEvent(make<Event>("ping", true));
    }
    // kIsRate divides by the elapsed time: the three fixed iterations give 3,000,000 events over
    // the seconds they took.
    state.counters["events/s"] = benchmark::Counter(1e6 * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["listener calls per event"] = double(calls) / (1e6 * double(state.iterations()));
}
BENCHMARK(BM_DispatchMillionThroughTenLevels)->Unit(benchmark::kMillisecond)->Iterations(3);

// 10,000 filled sprites in 100 containers; the topmost object under random points.
void BM_HitTestTenThousandObjects(benchmark::State& state) {
    auto stage = make<Stage>(1000, 1000);
    for (int r = 0; r < 100; ++r) {
        auto row = make<Sprite>();
        row->set_y(r * 10);
        for (int c = 0; c < 100; ++c) {
            auto s = make<Sprite>();
            // Odd columns are filled with alpha 0. The 9 px squares sit 10 px apart and cover 81%
            // of the area, so the share reported below is near 0.81 if transparent fills count as
            // hits and near 0.41 if they don't.
            s->get_graphics()->beginFill(0x336699, c % 2 ? 0.0 : 1.0);
            s->get_graphics()->drawRect(0, 0, 9, 9);
            s->set_x(c * 10);
            row->addChild(s.get());
        }
        stage->addChild(row.get());
    }
    // The fixed seed gives the same sequence of points on each run, which keeps results
    // comparable.
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> pos(0, 1000);
    int64_t hits = 0;
    for (auto _ : state) {
        InteractiveObject* t = stage->hitTarget(pos(rng), pos(rng));
        // Any result other than the stage itself counts as landing on an object.
        hits += t != stage.get();
        benchmark::DoNotOptimize(t);
    }
    state.counters["hit tests/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["share on an object"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_HitTestTenThousandObjects);

// Runs the application loop until a timer quits it, prints the frame count and returns the loop's
// exit code. Both closures capture locals by reference, which works because exec() blocks here
// while they fire.
int runIdle(double seconds, bool headless) {
    auto config = make<ApplicationConfig>();
    config->fps = 600;
    config->headless = headless;
    config->window()->width = 400;
    config->window()->height = 274;
    config->window()->borderless = true;
    auto app = make<Application>(config);
    int frames = 0;
    app->get_stage()->addEventListener("enterFrame", closure([&](const DynArgs&) {
        ++frames;
        return Dynamic();
    }));
    // Set before exec(), since nothing after that call runs until the loop has ended.
    setTimeout(closure([&](const DynArgs&) {
        app->quit(0);
        return Dynamic();
    }), seconds * 1000);
    int code = app->exec();
    // The rate uses the requested duration, not a measured one: 3,000 frames with --idle=5 print
    // as 600 per second.
    std::printf("%s loop: %d frames in %.1f s (%.0f per second)\n", app->isHeadless() ? "headless" : "window", frames,
                seconds, frames / seconds);
    return code;
}
}  // namespace

int main(int argc, char** argv) {
    ClassRegistration::runAll();
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--idle=", 7) == 0) {
            bool headless = false;
            // Scans all arguments again, so --headless may stand before or after --idle.
            for (int j = 1; j < argc; ++j) headless |= std::strcmp(argv[j], "--headless") == 0;
            return runIdle(std::atof(argv[i] + 7), headless);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
