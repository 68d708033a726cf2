// A rectangular drop shadow resized every frame from 200 x 150 to 1600 x 1000 over 120
// frames: the display-list pass of each frame (eight fills, no rebuild of the cached
// bitmaps), and the same frames painted.
#include <benchmark/benchmark.h>
#include <chrono>
#include "kit/display/Stage.h"
#include "runtime/ClassInfo.h"
#include "ui/components/RectangularDropShadow.h"
#include "ui/core/KivGlobals.h"
#include "ui/managers/LayoutManager.h"

namespace {
constexpr int kFrames = 120;

Stage* benchStage() {
    static Ref<Stage> stage = [] {
        ClassRegistration::runAll();
        return make<Stage>(1700, 1100);
    }();
    return stage.get();
}

Ref<RectangularDropShadow> panelShadow() {
    auto s = make<RectangularDropShadow>();
    s->set_x(20);
    s->set_y(20);
    s->set_tlRadius(4);
    s->set_trRadius(4);
    s->set_blRadius(4);
    s->set_brRadius(4);
    s->set_distance(2);
    s->set_blurX(8);
    s->set_blurY(8);
    return s;
}

void sizeFor(RectangularDropShadow* s, int frame) {
    double t = double(frame) / (kFrames - 1);
    s->set_width(200 + t * 1400);
    s->set_height(150 + t * 850);
}

void run(benchmark::State& state, bool paint) {
    Stage* stage = benchStage();
    Ref<RectangularDropShadow> s = panelShadow();
    sizeFor(s.get(), 0);
    stage->addChild(s.get());
    LayoutManager* lm = KivGlobals::layoutManager.get();
    lm->validateNow();
    BitmapData* cached = s->shadow.get();
    int rebuilds = 0;
    double seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < kFrames; ++f) {
            sizeFor(s.get(), f);
            lm->validateNow();
            if (paint) stage->paint(true);
            if (s->shadow.get() != cached) {
                ++rebuilds;
                cached = s->shadow.get();
            }
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["msPerFrame"] = seconds * 1000 / (double(state.iterations()) * kFrames);
    state.counters["rebuilds"] = rebuilds;
    stage->removeChild(s.get());
}
}  // namespace

static void BM_ShadowResizedEveryFrame(benchmark::State& state) { run(state, false); }
BENCHMARK(BM_ShadowResizedEveryFrame)->Unit(benchmark::kMillisecond);

static void BM_ShadowResizedEveryFramePainted(benchmark::State& state) { run(state, true); }
BENCHMARK(BM_ShadowResizedEveryFramePainted)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
