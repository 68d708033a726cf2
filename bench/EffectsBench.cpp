// The animation engine at 10,000: one tick of running animations, one frame of Move
// effects on sprites that move on every frame (paint reported apart), and 10,000 plays in
// one frame followed by the tick in which they all end.
#include <benchmark/benchmark.h>
#include <chrono>
#include "kit/utils/KitClock.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "runtime/ClassInfo.h"
#include "ui/effects/Move.h"
#include "ui/effects/animation/Animation.h"
#include "ui/effects/animation/MotionPath.h"

namespace {
constexpr int kCount = 10000;

Stage* benchStage() {
    static Ref<Stage> stage = [] {
        ClassRegistration::runAll();
        KitClock::useManual(1000);
        return make<Stage>(800, 600);
    }();
    return stage.get();
}

void stopAll() {
    while (Animation::activeCount() > 0)
        Animation::removeAnimation(Animation::get_activeAnimations()->items[0].as<Animation>());
}

Ref<Animation> twoPathAnimation(double duration, double* sink) {
    auto update = closure([sink](const DynArgs& a) {
        Object* values = a[0].as<Animation>()->get_currentValue().get();
        *sink += values->getField("a").toNumber() + values->getField("b").toNumber();
        return Dynamic();
    });
    auto anim = make<Animation>(update);
    anim->set_duration(duration);
    anim->get_motionPaths()->items.emplace_back(make<MotionPath>("a", 0, 100));
    anim->get_motionPaths()->items.emplace_back(make<MotionPath>("b", 50, -50));
    return anim;
}
}  // namespace

static void BM_TickOf10kAnimations(benchmark::State& state) {
    benchStage();
    double sink = 0;
    std::vector<Ref<Animation>> all;
    for (int i = 0; i < kCount; ++i) {
        all.push_back(twoPathAnimation(1e12, &sink));
        all.back()->set_repeatCount(0);
        all.back()->play();
    }
    for (auto _ : state) {
        KitClock::advance(17);
        Animation::timerHandler(nullptr);
    }
    benchmark::DoNotOptimize(sink);
    state.counters["animations"] = double(Animation::activeCount());
    stopAll();
}
BENCHMARK(BM_TickOf10kAnimations)->Unit(benchmark::kMillisecond);

static void BM_FrameOf10kMoves(benchmark::State& state) {
    Stage* stage = benchStage();
    auto layer = make<Sprite>();
    stage->addChild(layer.get());
    std::vector<Ref<Move>> moves;
    for (int i = 0; i < kCount; ++i) {
        auto s = make<Sprite>();
        s->get_graphics()->beginFill(0x3366CC);
        s->get_graphics()->drawRect(0, 0, 4, 4);
        s->set_x(i % 800);
        s->set_y((i / 800) * 5);
        layer->addChild(s.get());
        auto m = make<Move>(Dynamic(s));
        // About a pixel a frame across, there and back for as long as the run lasts: a
        // sprite that stays put would leave the frame nothing to do.
        m->xBy = 300;
        m->yBy = 100;
        m->set_duration(300 * 17);
        m->set_repeatCount(0);
        m->set_repeatBehavior("reverse");
        m->play();
        moves.push_back(m);
    }
    stage->paint(true);
    const std::vector<Ref<DisplayObject>>& sprites = layer->children();
    std::vector<double> xs(sprites.size()), ys(sprites.size());
    auto place = [&] {
        long moved = 0;
        for (size_t i = 0; i < sprites.size(); ++i) {
            double x = sprites[i]->get_x(), y = sprites[i]->get_y();
            moved += x != xs[i] || y != ys[i];
            xs[i] = x;
            ys[i] = y;
        }
        return moved;
    };
    place();
    double paintMs = 0, moved = 0;
    for (auto _ : state) {
        KitClock::advance(17);
        Animation::timerHandler(nullptr);  // the tick and the writes into the sprites
        state.PauseTiming();
        moved += double(place());
        auto t0 = std::chrono::steady_clock::now();
        stage->paint(true);
        paintMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        state.ResumeTiming();
    }
    state.counters["paint_ms"] = paintMs / double(state.iterations());
    state.counters["moved_per_frame"] = moved / double(state.iterations());
    // Most frames move every sprite: a run where they stayed put measured nothing.
    if (moved < double(state.iterations()) * kCount / 2) state.SkipWithError("most sprites did not move in a frame");
    state.counters["effects"] = double(moves.size());
    stopAll();
    stage->removeChild(layer.get());
}
// Two sweeps, there and back: every part of the eased motion, and the same frames in every run.
BENCHMARK(BM_FrameOf10kMoves)->Iterations(600)->Unit(benchmark::kMillisecond);

static void BM_PlayOf10kInOneFrame(benchmark::State& state) {
    benchStage();
    double sink = 0;
    std::vector<Ref<Animation>> all;
    for (int i = 0; i < kCount; ++i) all.push_back(twoPathAnimation(10, &sink));
    for (auto _ : state) {
        for (auto& a : all) a->play();
        state.PauseTiming();
        stopAll();
        state.ResumeTiming();
    }
    state.counters["plays"] = double(all.size());
}
BENCHMARK(BM_PlayOf10kInOneFrame)->Unit(benchmark::kMillisecond);

static void BM_TickEnding10k(benchmark::State& state) {
    benchStage();
    double sink = 0;
    std::vector<Ref<Animation>> all;
    for (int i = 0; i < kCount; ++i) all.push_back(twoPathAnimation(10, &sink));
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& a : all) a->play();
        KitClock::advance(17);
        state.ResumeTiming();
        Animation::timerHandler(nullptr);  // every one of them ends here
    }
    state.counters["left"] = double(Animation::activeCount());
}
BENCHMARK(BM_TickEnding10k)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
