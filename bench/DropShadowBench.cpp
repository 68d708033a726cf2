// The panel skin's drop shadow resized every frame from 200 x 150 to 1600 x 1000 over 120
// frames: the display-list pass of each frame (eight fills, no rebuild of the cached
// bitmaps, so no filter run), and the same frames painted.
#include <benchmark/benchmark.h>
#include <chrono>
#include "kit/display/Graphics.h"
#include "kit/display/Stage.h"
#include "runtime/ClassInfo.h"
#include "ui/components/RectangularDropShadow.h"
#include "ui/core/KivGlobals.h"
#include "ui/managers/LayoutManager.h"
#include "ui/skins/vector/VectorLook.h"

namespace {
constexpr int kFrames = 120;

Stage* benchStage() {
    static Ref<Stage> stage = [] {
        ClassRegistration::runAll();
        return make<Stage>(1700, 1100);
    }();
    return stage.get();
}

// As the panel, title window and alert skins make it: blur 20, distance 7, straight down.
Ref<RectangularDropShadow> panelShadow() {
    auto s = vectorlook::makeDropShadow(20, 7);
    s->set_x(20);
    s->set_y(20);
    return s;
}

size_t bitmapFills(RectangularDropShadow* s) {
    size_t n = 0;
    for (const GraphicsFill& f : s->get_graphics()->commandList().fills) n += f.kind == GraphicsFill::Bitmap;
    return n;
}

void sizeFor(RectangularDropShadow* s, int frame) {
    double t = double(frame) / (kFrames - 1);
    s->set_width(200 + t * 1400);
    s->set_height(150 + t * 850);
}

// The shadow at its first size on the stage, its bitmaps built.
Ref<RectangularDropShadow> shownShadow() {
    Ref<RectangularDropShadow> s = panelShadow();
    sizeFor(s.get(), 0);
    benchStage()->addChild(s.get());
    KivGlobals::layoutManager->validateNow();
    return s;
}

void run(benchmark::State& state, bool paint) {
    Stage* stage = benchStage();
    Ref<RectangularDropShadow> s = shownShadow();
    LayoutManager* lm = KivGlobals::layoutManager.get();
    BitmapData* cached = s->shadow.get();
    int rebuilds = 0;
    size_t fills = 0, frames = 0;
    double seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < kFrames; ++f) {
            sizeFor(s.get(), f);
            lm->validateNow();
            if (paint) stage->paint(true);
            fills += bitmapFills(s.get());
            ++frames;
            // A new cached bitmap is a rebuild, and each rebuild is one run of the filter.
            if (s->shadow.get() != cached) {
                ++rebuilds;
                cached = s->shadow.get();
            }
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["msPerFrame"] = seconds * 1000 / (double(state.iterations()) * kFrames);
    state.counters["fillsPerFrame"] = double(fills) / double(frames);
    state.counters["filterRuns"] = rebuilds;
    stage->removeChild(s.get());
}
}  // namespace

static void BM_ShadowResizedEveryFrame(benchmark::State& state) { run(state, false); }
BENCHMARK(BM_ShadowResizedEveryFrame)->Unit(benchmark::kMillisecond);

static void BM_ShadowResizedEveryFramePainted(benchmark::State& state) { run(state, true); }
BENCHMARK(BM_ShadowResizedEveryFramePainted)->Unit(benchmark::kMillisecond);

// What a parameter change costs: the padded sample rendered and filtered once, the strips cut.
static void BM_ShadowRebuiltOnAParameterChange(benchmark::State& state) {
    Ref<RectangularDropShadow> s = shownShadow();
    LayoutManager* lm = KivGlobals::layoutManager.get();
    int rebuilds = 0;
    for (auto _ : state) {
        BitmapData* before = s->shadow.get();
        s->set_alpha(s->get_alpha() == 0.45 ? 0.5 : 0.45);
        lm->validateNow();
        rebuilds += s->shadow.get() != before;
    }
    state.counters["filterRuns"] = rebuilds;
    state.counters["sampleWidth"] = s->shadow->get_width();
    state.counters["sampleHeight"] = s->shadow->get_height();
    benchStage()->removeChild(s.get());
}
BENCHMARK(BM_ShadowRebuiltOnAParameterChange)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
