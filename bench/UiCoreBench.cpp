// One validation cycle of 10,000 invalidated components in a tree ten levels deep.
#include <benchmark/benchmark.h>
#include "kit/display/Stage.h"
#include "runtime/ClassInfo.h"
#include "ui/core/KivGlobals.h"
#include "ui/core/UIComponent.h"
#include "ui/managers/LayoutManager.h"

namespace {
Stage* benchStage() {
    // Built on the first call only; later calls return the same stage. Class registration runs
    // before the stage is made.
    static Ref<Stage> stage = [] {
        ClassRegistration::runAll();
        return make<Stage>(800, 600);
    }();
    return stage.get();
}

// Ten levels; every level below the root spreads the remaining components evenly.
void buildTree(UIComponent* parent, int depth, int& budget, std::vector<Ref<UIComponent>>& all) {
    if (depth == 10 || budget <= 0) return;
    // Filling is depth-first from a shared budget. Called with depth 1, each node gets three
    // children, so the first child's full subtree takes (3^9 - 1) / 2 = 9,841 of the 9,999 and
    // leaves 158 for its sibling.
    int fanout = depth == 0 ? 10 : 3;
    for (int i = 0; i < fanout && budget > 0; ++i) {
        auto c = make<UIComponent>();
        parent->addChild(c.get());
        all.push_back(c);
        --budget;
        buildTree(c.get(), depth + 1, budget, all);
    }
}
}  // namespace

static void BM_ValidationCycle10k(benchmark::State& state) {
    Stage* stage = benchStage();
    auto root = make<UIComponent>();
    std::vector<Ref<UIComponent>> all;
    // The root, added to the list below, makes it 10,000.
    int budget = 9999;
    while (budget > 0) buildTree(root.get(), 1, budget, all);
    all.push_back(root);
    stage->addChild(root.get());
    LayoutManager* lm = KivGlobals::layoutManager.get();
    // Validates the new tree once outside the timing, so the loop measures only revalidation.
    lm->validateNow();
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& c : all) {
            c->invalidateProperties();
            c->invalidateSize();
            c->invalidateDisplayList();
        }
        state.ResumeTiming();
        lm->validateNow();
    }
    state.counters["components"] = double(all.size());
    // The stage outlives this function, so the tree must be detached from it.
    stage->removeChild(root.get());
}
BENCHMARK(BM_ValidationCycle10k)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
