// Rendering the 400 x 274 stage with 200 shapes and 50 text fields headless, and text
// measurement of 10,000 labels.
#include <benchmark/benchmark.h>
#include "kit/display/Shape.h"
#include "kit/display/Stage.h"
#include "kit/text/TextField.h"
#include "runtime/ClassInfo.h"

namespace {

// Everything drawn derives from the loop index, so each call builds the same scene and runs stay
// comparable.
Ref<Stage> buildStage() {
    Ref<Stage> stage = make<Stage>(400, 274, 0xFFFFFF);
    for (int i = 0; i < 200; ++i) {
        Ref<Shape> s = make<Shape>();
        Graphics* g = s->get_graphics();
        g->lineStyle(1, 0x333333);
        // The mask keeps the low 24 bits as the colour once the product outgrows them: at i = 15
        // it is 0x1020300, drawn as 0x020300.
        g->beginFill((0x102030 * (i + 1)) & 0xFFFFFF, 0.8);
        if (i % 3 == 0) g->drawRoundRect(0, 0, 40, 24, 8);
        else if (i % 3 == 1) g->drawCircle(12, 12, 12);
        else g->drawRect(0, 0, 30, 18);
        g->endFill();
        // 37 shares no factor with 380, nor 23 with 260, so no two of the 200 shapes get the same
        // x or the same y; i = 11 lands at x = 407 % 380 = 27.
        s->set_x((i * 37) % 380);
        s->set_y((i * 23) % 260);
        stage->addChild(s.get());
    }
    for (int i = 0; i < 50; ++i) {
        Ref<TextField> t = make<TextField>();
        t->set_width(120);
        t->set_height(20);
        t->set_text("更新进度 " + std::to_string(i) + "% 正在下载文件");
        t->set_x((i * 53) % 300);
        t->set_y((i * 17) % 250);
        stage->addChild(t.get());
    }
    return stage;
}

void BM_RenderStage(benchmark::State& state) {
    Ref<Stage> stage = buildStage();
    stage->paint(true);  // lay out text once
    for (auto _ : state) {
        stage->paint(true);
        benchmark::DoNotOptimize(stage->pixels());
    }
    // A rate counter is divided by the elapsed time, so 30 paints in half a second show as 60.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderStage)->Unit(benchmark::kMillisecond);

void BM_MeasureLabels(benchmark::State& state) {
    for (auto _ : state) {
        double total = 0;
        // One field serves all 10,000 labels, which keeps its construction a negligible part of
        // the time.
        Ref<TextField> t = make<TextField>();
        for (int i = 0; i < 10000; ++i) {
            t->set_text("标签 Label " + std::to_string(i));
            total += t->get_textWidth();
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["labels/s"] = benchmark::Counter(10000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MeasureLabels)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    ClassRegistration::runAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
