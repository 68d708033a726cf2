// Loose comparisons and conversions of mixed dynamic values, and reflective access by name.
#include <benchmark/benchmark.h>
#include "runtime/ClassBuilder.h"
#include "runtime/Containers.h"

namespace {
class Probe : public Object {
    RT_CLASS(Probe)
public:
    int count = 0;
    // Out of line, so that the direct baseline is a real virtual call.
    [[gnu::noinline]] virtual int get_value() { return count; }
    [[gnu::noinline]] virtual void set_value(int v) { count = v; }
};
}  // namespace
RT_REGISTER_CLASS(Probe, "bench.Probe", Object) {
    b.field("count", &Probe::count);
    b.property("value", &Probe::get_value, &Probe::set_value);
}

namespace {
std::vector<Dynamic> mixedValues() {
    return {Dynamic(5), Dynamic("5"), Dynamic(5.0), Dynamic(true), Dynamic(), Dynamic("null"), Dynamic(0.1),
            Dynamic("abc"), Dynamic(make<Probe>()), Dynamic(-3), Dynamic(2.5e9), Dynamic("false")};
}

// 10 million operations per iteration: comparisons and the four conversions.
void BM_LooseEqualsAndConversions(benchmark::State& state) {
    auto values = mixedValues();
    size_t n = values.size();
    for (auto _ : state) {
        int64_t acc = 0;
        for (int i = 0; i < 2000000; ++i) {
            const Dynamic& a = values[size_t(i) % n];
            const Dynamic& b = values[size_t(i * 7 + 3) % n];
            acc += Dynamic::looseEquals(a, b);
            acc += a.toBool();
            acc += a.toInt();
            acc += int64_t(b.toNumber());
            acc += int64_t(a.toString().size());
        }
        benchmark::DoNotOptimize(acc);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 10000000);
}
BENCHMARK(BM_LooseEqualsAndConversions)->Unit(benchmark::kMillisecond);

// One million reflective gets and sets by name.
void BM_ReflectiveGetSet(benchmark::State& state) {
    Ref<Object> o = ClassRegistry::find("bench.Probe")->create({});
    String name = "value";
    for (auto _ : state) {
        for (int i = 0; i < 500000; ++i) {
            o->setField(name, Dynamic(i));
            benchmark::DoNotOptimize(o->getField(name));
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 1000000);
}
BENCHMARK(BM_ReflectiveGetSet)->Unit(benchmark::kMillisecond);

// The same million accesses through direct virtual calls.
void BM_DirectVirtualGetSet(benchmark::State& state) {
    Ref<Probe> p = make<Probe>();
    Probe* target = p.get();
    for (auto _ : state) {
        for (int i = 0; i < 500000; ++i) {
            benchmark::DoNotOptimize(target);
            target->set_value(i);
            benchmark::DoNotOptimize(target->get_value());
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 1000000);
}
BENCHMARK(BM_DirectVirtualGetSet)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    ClassRegistration::runAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
