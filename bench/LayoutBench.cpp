// Virtual layouts over 100,000 and 1,000,000 items of fixed pseudo-random lengths (a third of
// them fractional). One pass: from a pseudo-random position (set untimed), one page forward
// (the PAGE_DOWN or PAGE_RIGHT step) and a jump to the end (END), each with its layout
// passes. The stacks run once with their cached sums and once re-summing the size table on
// every call (the reference); the grid has no sums and runs once. The grid's row scroll and
// whole pass run with the count of elements in layout from the container and, as the
// reference, by asking every index.
// Exactness is checked inside the runs: the reference run drives a cached twin through the
// same steps and compares ranges, positions and sizes after each; the cached run compares
// its answers with the re-summed ones over its own table now and then.
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <string>
#include "runtime/ClassInfo.h"
#include "tests/ui/layouts/VirtualStackCheck.h"
#include "ui/layouts/TileLayout.h"

namespace {
void registerClasses() {
    static bool done = [] {
        ClassRegistration::runAll();
        return true;
    }();
    (void)done;
}

uint64_t mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// 12 to 51 px; a sixth with a quarter, a sixth with a tenth added.
double itemLength(int i) {
    uint64_t h = mix(uint64_t(i));
    double whole = 12 + double(h % 40);
    switch ((h >> 16) % 6) {
        case 0: return whole + 0.25;
        case 1: return whole + 0.1;
        default: return whole;
    }
}

// Where pass k starts: anywhere in the first 95 % of the content.
double passStart(uint64_t k, double content) { return double(mix(k ^ 0x5EED) % 9500) / 10000 * content; }

const double kWindow = 400;

void passAt(VirtualTestGroup& g, benchmark::State& state, uint64_t k, VirtualTestGroup* twin) {
    state.PauseTiming();
    double from = passStart(k, contentLength(g));
    scrollTo(g, from);
    if (twin) scrollTo(*twin, from);
    state.ResumeTiming();
    g.step(pageForward(g));
    if (twin) {
        state.PauseTiming();
        twin->step(pageForward(*twin));
        std::string d = stackDifference(g, *twin);
        if (!d.empty()) state.SkipWithError(("after the page step: " + d).c_str());
        state.ResumeTiming();
    }
    g.step(NavigationUnit::get_END());
    if (twin) {
        state.PauseTiming();
        twin->step(NavigationUnit::get_END());
        std::string d = stackDifference(g, *twin);
        if (!d.empty()) state.SkipWithError(("after the end step: " + d).c_str());
        state.ResumeTiming();
    }
}

// The cached answers against the re-summed ones over the same table: a few indices spread
// over the items, those in view, and the window's ends.
std::string checkAgainstSumming(VirtualTestGroup& g, uint64_t k) {
    std::vector<int> indices;
    for (int j = 0; j < 3; ++j) indices.push_back(int(mix(k * 7 + uint64_t(j)) % uint64_t(g.count)));
    for (auto& [i, e] : g.live) indices.push_back(i);
    double at = scrollOf(g);
    return cacheDifference(g, indices, {at, at + kWindow, passStart(k, contentLength(g))});
}

// Arguments: vertical (1) or horizontal (0), item count, cached (1) or re-summing (0).
void BM_VirtualStackPass(benchmark::State& state) {
    registerClasses();
    const bool vertical = state.range(0) != 0, cached = state.range(2) != 0;
    const int count = int(state.range(1));
    auto g = virtualStack(vertical, count, itemLength, kWindow, cached);
    Ref<VirtualTestGroup> twin = cached ? nullptr : virtualStack(vertical, count, itemLength, kWindow, true);
    uint64_t k = 0;
    for (auto _ : state) {
        passAt(*g, state, k, twin.get());
        // Every power of two: the answers of this table re-summed.
        if (cached && (k & (k - 1)) == 0) {
            state.PauseTiming();
            std::string d = checkAgainstSumming(*g, k);
            if (!d.empty()) state.SkipWithError(("against re-summing: " + d).c_str());
            state.ResumeTiming();
        }
        ++k;
    }
    if (cached) {
        std::string d = checkAgainstSumming(*g, k);
        if (!d.empty()) state.SkipWithError(("against re-summing at the end: " + d).c_str());
    }
    long measured = 0;
    for (double size : stackLayout(*g)->elementSizeTable.sizes()) measured += !std::isnan(size);
    state.counters["measured"] = double(measured);
    state.counters["created"] = double(g->created);
}

Ref<VirtualTestGroup> virtualTiles(int count, bool walking) {
    auto layout = make<TileLayout>();
    layout->set_useVirtualLayout(true);
    layout->countByWalking = walking;
    auto g = make<VirtualTestGroup>(count, itemLength, true, 50);
    g->set_layout(layout.get());
    g->set_width(300);
    g->set_height(kWindow);
    g->set_clipAndEnableScrolling(true);
    g->settle();
    return g;
}

TileLayout* tilesOf(VirtualTestGroup& g) { return static_cast<TileLayout*>(g.get_layout()); }

void BM_VirtualTilePass(benchmark::State& state) {
    registerClasses();
    const int count = int(state.range(0));
    auto g = virtualTiles(count, false);
    TileLayout* layout = tilesOf(*g);
    uint64_t k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scrollTo(*g, passStart(k++, g->get_contentHeight()));
        state.ResumeTiming();
        g->step(NavigationUnit::get_PAGE_DOWN());
        g->step(NavigationUnit::get_END());
    }
    // The last pass ended at the last row.
    if (layout->endIndex != count - 1) state.SkipWithError("the end step did not reach the last item");
    state.counters["columns"] = layout->get_columnCount();
    state.counters["created"] = double(g->created);
}
// One row scroll (the DOWN step, with the pass it brings) from a pseudo-random position
// (set untimed), and one whole pass (measure and display list, as after a change of the
// items). Arguments: item count, walking (1: the grid counts its elements in layout by
// asking every index, the reference). Every step is checked against a walking twin.
void BM_VirtualTileStep(benchmark::State& state) {
    registerClasses();
    const int count = int(state.range(0));
    const bool walking = state.range(1) != 0, wholePass = state.range(2) != 0;
    auto g = virtualTiles(count, walking);
    auto twin = virtualTiles(count, true);
    auto run = [wholePass](VirtualTestGroup& group) {
        if (!wholePass) return group.step(NavigationUnit::get_DOWN());
        group.invalidateSize();
        group.invalidateDisplayList();
        group.settle();
    };
    uint64_t k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        double from = passStart(k++, g->get_contentHeight());
        scrollTo(*g, from);
        scrollTo(*twin, from);
        state.ResumeTiming();
        run(*g);
        state.PauseTiming();
        run(*twin);
        TileLayout *a = tilesOf(*g), *b = tilesOf(*twin);
        if (a->startIndex != b->startIndex || a->endIndex != b->endIndex ||
            a->get_columnCount() != b->get_columnCount() || a->get_rowCount() != b->get_rowCount() ||
            g->get_contentHeight() != twin->get_contentHeight() || g->get_measuredHeight() != twin->get_measuredHeight())
            state.SkipWithError("the grid differs from the walking one");
        state.ResumeTiming();
    }
    state.counters["rangePasses"] = double(g->rangePasses);
}
}  // namespace

// Fixed pass counts keep the table's fill (and so the work) the same from run to run.
BENCHMARK(BM_VirtualStackPass)
    ->ArgNames({"vertical", "items", "cached"})
    ->ArgsProduct({{1, 0}, {100000, 1000000}, {1}})
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VirtualStackPass)
    ->ArgNames({"vertical", "items", "cached"})
    ->ArgsProduct({{1, 0}, {100000, 1000000}, {0}})
    ->Iterations(10)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VirtualTilePass)->ArgNames({"items"})->Arg(100000)->Arg(1000000)->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VirtualTileStep)
    ->ArgNames({"items", "walking", "whole"})
    ->ArgsProduct({{1000000}, {0, 1}, {0, 1}})
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
