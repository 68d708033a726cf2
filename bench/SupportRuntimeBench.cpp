// Code-point string operations over 100 KB texts, and the stable two-name sort.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <random>
#include "runtime/ClassInfo.h"
#include "compat/avatar/ArrayOperation.h"
#include "compat/avatar/Utf8StringOperation.h"

namespace {
// Whole units are appended, so no multi-byte character is cut and the result may run past the size
// asked for: 25,600 bytes become 25,602 of "abc" or 25,605 of the Chinese unit.
String makeText(bool chinese, size_t bytes) {
    String s;
    const char* unit = chinese ? "中文字" : "abc";
    while (s.size() < bytes) s += unit;
    return s;
}

void CodePoints(benchmark::State& state, bool chinese) {
    String text = makeText(chinese, size_t(state.range(0)));
    // Counted in characters, not bytes, because the calls below take character positions; a
    // Chinese text has a third as many as its bytes.
    int n = Utf8StringOperation::stringLength(text);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Utf8StringOperation::stringLength(text));
        benchmark::DoNotOptimize(Utf8StringOperation::stringCharCodeAt(text, n - 1));
        benchmark::DoNotOptimize(Utf8StringOperation::stringSubStr(text, n / 2, 10));
        // Neither text contains "zz", so the search can't end early on a match.
        benchmark::DoNotOptimize(Utf8StringOperation::stringIndexOf(text, Dynamic("zz"), n / 4));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    state.SetComplexityN(state.range(0));
}
void BM_CodePointsAscii(benchmark::State& s) { CodePoints(s, false); }
void BM_CodePointsChinese(benchmark::State& s) { CodePoints(s, true); }
// The library puts the powers of 4 between the two ends: 25,600, 65,536, 262,144 and 409,600
// bytes.
BENCHMARK(BM_CodePointsAscii)->RangeMultiplier(4)->Range(25 << 10, 400 << 10)->Complexity();
BENCHMARK(BM_CodePointsChinese)->RangeMultiplier(4)->Range(25 << 10, 400 << 10)->Complexity();

struct Plain { String a, b; int id; };

std::vector<Plain> plainRecords(size_t n) {
    // The fixed seed gives both sort benchmarks the same records.
    std::mt19937 rng(7);
    std::vector<Plain> r;
    for (size_t i = 0; i < n; ++i)
        r.push_back({"n" + std::to_string(rng() % 1000), "m" + std::to_string(rng() % 100), int(i)});
    return r;
}

void BM_SortOnTwoNames(benchmark::State& state) {
    auto plain = plainRecords(100000);
    std::vector<Dynamic> records;
    for (auto& p : plain)
        records.push_back(Dynamic(DynamicObject::of({{"a", Dynamic(p.a)}, {"b", Dynamic(p.b)}, {"id", Dynamic(p.id)}})));
    Dynamic names(Array::of({Dynamic("a"), Dynamic("b")}));
    for (auto _ : state) {
        state.PauseTiming();
        // Built afresh with the clock stopped, so no iteration starts from an already sorted
        // array.
        auto array = make<Array>(records);
        state.ResumeTiming();
        ArrayOperation::arraySortOn(array, names, Dynamic());
        benchmark::DoNotOptimize(array->items.data());
    }
}
BENCHMARK(BM_SortOnTwoNames)->Unit(benchmark::kMillisecond);

void BM_StdStableSortSameKeys(benchmark::State& state) {
    auto plain = plainRecords(100000);
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = plain;
        state.ResumeTiming();
        std::stable_sort(copy.begin(), copy.end(), [](const Plain& x, const Plain& y) {
            int c = x.a.compare(y.a);
            // The second name decides only when the first ones are equal. Comparison is by
            // character, so "n12" sorts before "n5", and full ties keep their id order because the
            // sort is stable.
            return c != 0 ? c < 0 : x.b < y.b;
        });
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_StdStableSortSameKeys)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    ClassRegistration::runAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
