// A virtual List (300 × 400) dressed by the application's theme over an array collection of
// 100,000 strings, driven through the stage: a press committed and validated (painting
// apart), a ctrl-press among 50,000 selected rows, a shift-press from row 0 to row 50,000
// and reading its selectedItems; sorting the source in place then refresh, filtering by a
// 50,000-item source, replaceAll 100,000 → 50,000 against 10,000 → 5,000 (shown, not shown,
// and heard by two idle listeners: the floor of one event per step); and a walk from
// top to bottom one row at a time as a key handler would move, with its step percentiles,
// a step near row 100 against one near row 99,000 and the most renderers alive.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>
#include "kit/display/Stage.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "ui/collections/ArrayCollection.h"
#include "ui/components/DataGroup.h"
#include "ui/components/List.h"
#include "ui/core/Injector.h"
#include "ui/core/KivGlobals.h"
#include "ui/core/NavigationUnit.h"
#include "ui/managers/AppContainer.h"
#include "ui/managers/LayoutManager.h"

namespace {
constexpr int kItems = 100000;
constexpr double kWidth = 300, kHeight = 400;
using Clock = std::chrono::steady_clock;

struct Fixture {
    Ref<Stage> stage;
    Ref<AppContainer> app;
    Ref<List> list;
    Ref<ArrayCollection> items;
    Ref<Array> all;  // the 100,000 strings
};

Ref<Array> strings(int n) {
    auto a = make<Array>();
    a->items.reserve(size_t(n));
    for (int i = 0; i < n; ++i) a->items.emplace_back(String("row ") + std::to_string(i));
    return a;
}

void validate() { KivGlobals::layoutManager->validateNow(); }

Fixture& fixture() {
    static Fixture f = [] {
        ClassRegistration::runAll();
        Fixture x;
        x.stage = make<Stage>(800, 600);
        x.app = make<AppContainer>();
        x.stage->addChild(x.app.get());
        x.all = strings(kItems);
        x.items = make<ArrayCollection>(make<Array>(x.all->items));
        x.list = make<List>();
        x.list->set_width(kWidth);
        x.list->set_height(kHeight);
        x.list->set_allowMultipleSelection(true);
        x.list->set_dataProvider(x.items.get());
        x.app->addElement(x.list.get());
        validate();
        x.stage->frame();
        validate();
        return x;
    }();
    return f;
}

DataGroup* rows() { return fixture().list->dataGroup.get(); }
double rowHeight() {
    auto* r = dynamic_cast<UIComponent*>(rows()->getElementAt(rows()->getElementIndicesInView()->items.at(0)).object());
    return r->get_height();
}
// The stage point in the middle of a row that is in view.
double rowStageY(int row) {
    DataGroup* g = rows();
    Ref<Point> p = g->localToGlobal(make<Point>(0, row * rowHeight() + rowHeight() / 2).get());
    return p->y;
}
void scrollToRow(int row) {
    rows()->set_verticalScrollPosition(row * rowHeight());
    validate();
}
void press(int row, bool ctrl = false, bool shift = false) {
    Stage* s = fixture().stage.get();
    double y = rowStageY(row);
    s->setModifiers({ctrl, false, shift});
    s->queueMouseDown(50, y);
    s->queueMouseUp(50, y);
    s->processInput();
    s->setModifiers({});
    validate();
}
void select(const std::vector<int>& indices) {
    auto v = make<VectorInt>();
    v->items = indices;
    fixture().list->set_selectedIndices(v);
    validate();
}
void resetList() {
    Fixture& f = fixture();
    if (f.items->get_length() != kItems || f.items->getItemAt(0) != f.all->items[0]) {
        f.items->set_source(make<Array>(f.all->items));
    }
    select({});
    scrollToRow(0);
}
}  // namespace

// A plain press on a row in view, alternating between two rows so each press commits.
static void BM_PressCommitAndValidate(benchmark::State& state) {
    resetList();
    int row = 2;
    for (auto _ : state) {
        press(row);
        row = row == 2 ? 5 : 2;
    }
    state.counters["selected"] = fixture().list->get_selectedIndex();
}
BENCHMARK(BM_PressCommitAndValidate)->Unit(benchmark::kMicrosecond);

// The painting that follows such a press, apart.
static void BM_PressPaint(benchmark::State& state) {
    resetList();
    int row = 2;
    for (auto _ : state) {
        state.PauseTiming();
        press(row);
        row = row == 2 ? 5 : 2;
        state.ResumeTiming();
        fixture().stage->paint(true);
    }
}
BENCHMARK(BM_PressPaint)->Unit(benchmark::kMicrosecond);

// A ctrl-press toggling one row while 50,000 others (the even rows) are selected.
static void BM_CtrlPressAmong50000(benchmark::State& state) {
    resetList();
    std::vector<int> evens;
    for (int i = 0; i < kItems; i += 2) evens.push_back(i);
    select(evens);
    for (auto _ : state) press(3, true);
    state.counters["selected"] = double(fixture().list->get_selectedIndices()->items.size());
}
BENCHMARK(BM_CtrlPressAmong50000)->Unit(benchmark::kMillisecond);

// With row 0 committed, a shift-press on row 50,000 (scrolled into view).
static void BM_ShiftPressRow0To50000(benchmark::State& state) {
    resetList();
    for (auto _ : state) {
        state.PauseTiming();
        scrollToRow(0);
        select({0});
        scrollToRow(49990);
        state.ResumeTiming();
        press(50000, false, true);
    }
    state.counters["selected"] = double(fixture().list->get_selectedIndices()->items.size());
}
BENCHMARK(BM_ShiftPressRow0To50000)->Unit(benchmark::kMillisecond);

// Reading selectedItems of that range.
static void BM_SelectedItemsOf50001(benchmark::State& state) {
    resetList();
    select({0});
    scrollToRow(49990);
    press(50000, false, true);
    size_t n = 0;
    for (auto _ : state) {
        auto items = fixture().list->get_selectedItems();
        n = items->items.size();
        benchmark::DoNotOptimize(items);
    }
    state.counters["items"] = double(n);
}
BENCHMARK(BM_SelectedItemsOf50001)->Unit(benchmark::kMillisecond);

// The source sorted in place (untimed, alternating directions so the order changes), then
// refresh and one validation: the time beyond the sort.
static void BM_RefreshAfterInPlaceSort(benchmark::State& state) {
    resetList();
    select({3, 7, 11});
    bool up = false;
    for (auto _ : state) {
        state.PauseTiming();
        auto& v = fixture().items->get_source()->items;
        if (up)
            std::sort(v.begin(), v.end(), [](const Dynamic& a, const Dynamic& b) { return a.toString() < b.toString(); });
        else
            std::sort(v.begin(), v.end(), [](const Dynamic& a, const Dynamic& b) { return a.toString() > b.toString(); });
        up = !up;
        state.ResumeTiming();
        fixture().items->refresh();
        validate();
    }
}
BENCHMARK(BM_RefreshAfterInPlaceSort)->Unit(benchmark::kMillisecond);

// The sort itself, for comparison.
static void BM_InPlaceSortAlone(benchmark::State& state) {
    resetList();
    bool up = false;
    for (auto _ : state) {
        auto& v = fixture().items->get_source()->items;
        if (up)
            std::sort(v.begin(), v.end(), [](const Dynamic& a, const Dynamic& b) { return a.toString() < b.toString(); });
        else
            std::sort(v.begin(), v.end(), [](const Dynamic& a, const Dynamic& b) { return a.toString() > b.toString(); });
        up = !up;
    }
    fixture().items->refresh();
    validate();
}
BENCHMARK(BM_InPlaceSortAlone)->Unit(benchmark::kMillisecond);

// Filtering: a 50,000-item source (every other row) set on the collection, one validation.
static void BM_FilterBySettingA50000ItemSource(benchmark::State& state) {
    resetList();
    auto half = make<Array>();
    for (int i = 0; i < kItems; i += 2) half->items.push_back(fixture().all->items[size_t(i)]);
    for (auto _ : state) {
        state.PauseTiming();
        fixture().items->set_source(make<Array>(fixture().all->items));
        validate();
        auto copy = make<Array>(half->items);
        state.ResumeTiming();
        fixture().items->set_source(copy);
        validate();
    }
}
BENCHMARK(BM_FilterBySettingA50000ItemSource)->Unit(benchmark::kMillisecond);

// replaceAll from n items to n / 2 on the shown collection, one validation.
static void BM_ReplaceAllToHalf(benchmark::State& state) {
    resetList();
    const int n = int(state.range(0));
    auto from = strings(n);
    auto to = make<Array>();
    for (int i = 0; i < n; i += 2) to->items.push_back(Dynamic(String("new ") + std::to_string(i)));
    for (auto _ : state) {
        state.PauseTiming();
        fixture().items->set_source(make<Array>(from->items));
        select({1, n / 4});
        auto target = make<Array>(to->items);
        state.ResumeTiming();
        fixture().items->replaceAll(target);
        validate();
    }
    resetList();
}
BENCHMARK(BM_ReplaceAllToHalf)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same on a collection that nobody listens to: the collection's own share.
static void BM_ReplaceAllToHalfUnshown(benchmark::State& state) {
    const int n = int(state.range(0));
    auto from = strings(n);
    auto to = make<Array>();
    for (int i = 0; i < n; i += 2) to->items.push_back(Dynamic(String("new ") + std::to_string(i)));
    for (auto _ : state) {
        state.PauseTiming();
        auto c = make<ArrayCollection>(make<Array>(from->items));
        auto target = make<Array>(to->items);
        state.ResumeTiming();
        c->replaceAll(target);
    }
}
BENCHMARK(BM_ReplaceAllToHalfUnshown)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same collection change heard by two listeners that do nothing, bound weakly as the
// list and its data group are: what sending one event per element step costs by itself.
namespace {
class IdleListener : public Object {
public:
    int heard = 0;
    void hear(CollectionEvent*) { ++heard; }
};
}  // namespace

static void BM_ReplaceAllToHalfToIdleListeners(benchmark::State& state) {
    const int n = int(state.range(0));
    auto from = strings(n);
    auto to = make<Array>();
    for (int i = 0; i < n; i += 2) to->items.push_back(Dynamic(String("new ") + std::to_string(i)));
    auto a = make<IdleListener>(), b = make<IdleListener>();
    for (auto _ : state) {
        state.PauseTiming();
        auto c = make<ArrayCollection>(make<Array>(from->items));
        for (IdleListener* l : {a.get(), b.get()})
            c->addEventListener(CollectionEvent::COLLECTION_CHANGE, bindMethod(l, &IdleListener::hear), false, 0, true);
        auto target = make<Array>(to->items);
        state.ResumeTiming();
        c->replaceAll(target);
    }
    state.counters["events"] = double(a->heard) / double(state.iterations());
}
BENCHMARK(BM_ReplaceAllToHalfToIdleListeners)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// From the top to the bottom one row at a time: setSelectedIndex(i + 1, true), the data
// group's DOWN delta when the row leaves the window, one validation per step.
static void BM_WalkTopToBottom(benchmark::State& state) {
    for (auto _ : state) {
        resetList();
        fixture().list->setSelectedIndex(0, true);
        validate();
        DataGroup* g = rows();
        const double h = rowHeight();
        const double viewport = g->get_height();
        std::vector<double> steps;
        steps.reserve(kItems);
        size_t most = 0;
        for (int i = 0; i + 1 < kItems; ++i) {
            auto t0 = Clock::now();
            fixture().list->setSelectedIndex(i + 1, true);
            double bottom = (i + 2) * h;
            if (bottom > g->get_verticalScrollPosition() + viewport)
                g->set_verticalScrollPosition(g->get_verticalScrollPosition() +
                                              g->getVerticalScrollPositionDelta(NavigationUnit::get_DOWN()));
            validate();
            steps.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            most = std::max(most, size_t(g->get_numChildren()));
        }
        // Steps near row 100 and near row 99,000: the mean of 200 steps each.
        auto mean = [&](int from) {
            double s = 0;
            for (int i = from; i < from + 200; ++i) s += steps[size_t(i)];
            return s / 200;
        };
        double near100 = mean(0), near99000 = mean(98900);
        std::vector<double> sorted = steps;
        std::sort(sorted.begin(), sorted.end());
        state.counters["p50_ms"] = sorted[sorted.size() / 2];
        state.counters["p99_ms"] = sorted[sorted.size() * 99 / 100];
        state.counters["max_ms"] = sorted.back();
        state.counters["near100_ms"] = near100;
        state.counters["near99000_ms"] = near99000;
        state.counters["ratio99000to100"] = near99000 / near100;
        state.counters["mostRenderers"] = double(most);
        state.counters["rowsInView"] = std::ceil(viewport / h);
        state.counters["selected"] = fixture().list->get_selectedIndex();
    }
}
BENCHMARK(BM_WalkTopToBottom)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
