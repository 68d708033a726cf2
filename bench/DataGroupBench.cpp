// A data group (virtual vertical stack, 400 × 600) over an array collection of 1,000,000
// strings, with label rows of 20 px: the first validation, one page down at the top and near
// item 999,000, the jump to the end, a walk over 1,000 pages counting renderers made after
// the first screen and the most alive at once, and the resident growth per item of the data
// group and its layout (the collection's array apart).
#include <benchmark/benchmark.h>
#include <cstring>
#include <fstream>
#include <string>
#include "kit/display/Stage.h"
#include "runtime/ClassBuilder.h"
#include "ui/collections/ArrayCollection.h"
#include "ui/components/DataGroup.h"
#include "ui/components/IItemRenderer.h"
#include "ui/core/KivGlobals.h"
#include "ui/core/NavigationUnit.h"
#include "ui/layouts/VerticalLayout.h"
#include "ui/managers/LayoutManager.h"
#include "ui/text/Label.h"

// A plain row: its label as text over the row's width, 20 px high.
class BenchRowRenderer : public UIComponent, public virtual IItemRenderer {
    RT_CLASS(BenchRowRenderer)
public:
    static int made;
    BenchRowRenderer() { ++made; }
    bool _selected = false;
    String _label;
    int _itemIndex = -1;
    Dynamic _data;
    Label* text = nullptr;
    bool set_selected(bool v) override { return _selected = v; }
    bool get_selected() override { return _selected; }
    String set_label(const String& v) override {
        _label = v;
        invalidateProperties();
        return v;
    }
    String get_label() override { return _label; }
    int set_itemIndex(int v) override { return _itemIndex = v; }
    int get_itemIndex() override { return _itemIndex; }
    Dynamic set_data(const Dynamic& v) override { return _data = v; }
    Dynamic get_data() override { return _data; }
    void createChildren() override {
        auto label = make<Label>();
        text = label.get();
        addChild(label.get());
    }
    void commitProperties() override {
        UIComponent::commitProperties();
        if (text) text->set_text(_label);
    }
    void measure() override {
        set_measuredWidth(200);
        set_measuredHeight(20);
    }
};
int BenchRowRenderer::made = 0;
RT_REGISTER_CLASS(BenchRowRenderer, "bench.dataGroup.BenchRowRenderer", UIComponent) {
    b.implements(IItemRenderer::staticClass());
}

namespace {
constexpr int kItems = 1000000;
constexpr int kRowsInView = 31;  // 600 / 20, and the row starting at the bottom edge

Stage* benchStage() {
    static Ref<Stage> stage = [] {
        ClassRegistration::runAll();
        auto s = make<Stage>(800, 600);
        auto first = make<UIComponent>();  // initialises the framework on this stage
        s->addChild(first.get());
        s->removeChild(first.get());
        return s;
    }();
    return stage.get();
}

Ref<ArrayCollection> millionStrings() {
    static Ref<ArrayCollection> items = [] {
        auto source = make<Array>();
        source->items.reserve(kItems);
        for (int i = 0; i < kItems; ++i) source->items.emplace_back(String("row ") + std::to_string(i));
        return make<ArrayCollection>(source);
    }();
    return items;
}

void validate() { KivGlobals::layoutManager->validateNow(); }

Ref<DataGroup> makeGroup() {
    auto group = make<DataGroup>();
    auto layout = make<VerticalLayout>();
    layout->set_gap(0);
    layout->set_horizontalAlign("contentJustify");
    layout->set_useVirtualLayout(true);
    group->set_layout(layout.get());
    group->set_itemRenderer(BenchRowRenderer::staticClass());
    group->set_dataProvider(millionStrings().get());
    group->set_width(400);
    group->set_height(600);
    group->set_clipAndEnableScrolling(true);
    return group;
}

void scrollBy(DataGroup* group, int unit) {
    group->set_verticalScrollPosition(group->get_verticalScrollPosition() + group->getVerticalScrollPositionDelta(unit));
    validate();
}

long statusKiB(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    size_t n = std::strlen(key);
    while (std::getline(in, line))
        if (line.compare(0, n, key) == 0) return std::stol(line.substr(n));
    return 0;
}
}  // namespace

static void BM_FirstValidation(benchmark::State& state) {
    Stage* stage = benchStage();
    millionStrings();
    for (auto _ : state) {
        state.PauseTiming();
        auto group = makeGroup();
        stage->addChild(group.get());
        state.ResumeTiming();
        validate();
        state.PauseTiming();
        stage->removeChild(group.get());
        group = nullptr;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstValidation)->Unit(benchmark::kMillisecond);

// One page down from the given row.
static void BM_PageDown(benchmark::State& state) {
    Stage* stage = benchStage();
    auto group = makeGroup();
    stage->addChild(group.get());
    validate();
    const double from = double(state.range(0)) * 20;
    for (auto _ : state) {
        state.PauseTiming();
        group->set_verticalScrollPosition(from);
        validate();
        state.ResumeTiming();
        scrollBy(group.get(), NavigationUnit::get_PAGE_DOWN());
    }
    state.counters["children"] = group->get_numChildren();
    stage->removeChild(group.get());
}
BENCHMARK(BM_PageDown)->Arg(0)->Arg(999000)->Unit(benchmark::kMicrosecond);

static void BM_JumpToEnd(benchmark::State& state) {
    Stage* stage = benchStage();
    auto group = makeGroup();
    stage->addChild(group.get());
    validate();
    for (auto _ : state) {
        state.PauseTiming();
        group->set_verticalScrollPosition(0);
        validate();
        state.ResumeTiming();
        scrollBy(group.get(), NavigationUnit::get_END());
    }
    stage->removeChild(group.get());
}
BENCHMARK(BM_JumpToEnd)->Unit(benchmark::kMicrosecond);

// 1,000 pages down: renderers made after the first screen and the most children at once,
// both reported as counters, and the resident growth per item from before the data group
// existed to the end of the walk.
static void BM_ThousandPages(benchmark::State& state) {
    Stage* stage = benchStage();
    millionStrings();
    for (auto _ : state) {
        long before = statusKiB("VmRSS:");
        auto group = makeGroup();
        stage->addChild(group.get());
        validate();
        int firstScreen = BenchRowRenderer::made;
        int most = group->get_numChildren();
        for (int page = 0; page < 1000; ++page) {
            scrollBy(group.get(), NavigationUnit::get_PAGE_DOWN());
            most = std::max(most, group->get_numChildren());
        }
        scrollBy(group.get(), NavigationUnit::get_END());
        long after = statusKiB("VmRSS:");
        state.counters["madeAfterFirstScreen"] = BenchRowRenderer::made - firstScreen;
        state.counters["mostChildren"] = most;
        state.counters["rowsInView"] = kRowsInView;
        state.counters["bytesPerItem"] = double(after - before) * 1024.0 / kItems;
        stage->removeChild(group.get());
    }
}
BENCHMARK(BM_ThousandPages)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
