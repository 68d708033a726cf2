// A progress bar 200 x 24 under the vector theme, stepped through a slide the way its
// animation steps it: each update commits the value, lays out the thumb, sets the label
// and repaints the stage (400 x 100).
#include <benchmark/benchmark.h>
#include <chrono>
#include "kit/display/Stage.h"
#include "runtime/ClassInfo.h"
#include "ui/components/ProgressBar.h"
#include "ui/core/Injector.h"
#include "ui/core/KivGlobals.h"
#include "ui/core/Theme.h"
#include "ui/managers/LayoutManager.h"
#include "ui/skins/themes/VectorTheme.h"

namespace {
Stage* benchStage() {
    static Ref<Stage> stage = [] {
        ClassRegistration::runAll();
        return make<Stage>(400, 100);
    }();
    return stage.get();
}
}  // namespace

static void BM_ProgressBarSlideUpdate(benchmark::State& state) {
    Stage* stage = benchStage();
    Injector::mapClass(Dynamic(Theme::staticClass()), Dynamic(VectorTheme::staticClass()));
    auto bar = make<ProgressBar>();
    bar->set_x(10);
    bar->set_y(10);
    bar->set_width(200);
    bar->set_height(24);
    stage->addChild(bar.get());
    LayoutManager* lm = KivGlobals::layoutManager.get();
    lm->validateNow();
    stage->paint(true);
    int step = 0;
    double seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        // One slide step: the next whole value, as the animation commits it.
        bar->setValue(bar->nearestValidValue(step % 101, bar->get_snapInterval()));
        lm->validateNow();
        stage->paint(true);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++step;
    }
    state.counters["msPerUpdate"] = seconds * 1000 / double(state.iterations());
    stage->removeChild(bar.get());
}
BENCHMARK(BM_ProgressBarSlideUpdate)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
