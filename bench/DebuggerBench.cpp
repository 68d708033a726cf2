// The debugger over a stage of 5,000 display objects: one picking pass (the pointer moves,
// the hit test runs in the properties pass, labels and the highlight are redrawn), without
// and with painting the stage, and the description of a skinned button.
#include <benchmark/benchmark.h>
#include "compat/FastXML.h"
#include "compat/FastXMLList.h"
#include "kit/events/KeyboardEvent.h"
#include "kit/display/Stage.h"
#include "runtime/ClassInfo.h"
#include "ui/components/Button.h"
#include "ui/components/Group.h"
#include "ui/components/Rect.h"
#include "ui/controls/debugger/Debugger.h"
#include "ui/core/KivGlobals.h"
#include "ui/managers/AppContainer.h"
#include "ui/managers/LayoutManager.h"

namespace {

struct Scene {
    Ref<Stage> stage;
    Ref<AppContainer> app;
    Ref<Button> button;
    int objects = 0;
};

// 50 rows of 100 rectangles in groups of ten, plus a button: about 5,000 display objects.
Scene& scene() {
    static Scene s = [] {
        ClassRegistration::runAll();
        Scene sc;
        sc.stage = make<Stage>(1280, 800);
        sc.app = make<AppContainer>();
        sc.stage->addChild(sc.app.get());
        for (int r = 0; r < 50; ++r) {
            for (int g = 0; g < 10; ++g) {
                auto group = make<Group>();
                group->set_x(g * 120);
                group->set_y(r * 15);
                for (int i = 0; i < 9; ++i) {
                    auto rect = make<Rect>();
                    rect->set_x(i * 12);
                    rect->set_width(10);
                    rect->set_height(12);
                    rect->set_fillColor(0x336699 + i * 16);
                    group->addElement(rect.get());
                }
                sc.app->addElement(group.get());
            }
        }
        sc.button = make<Button>();
        sc.button->set_label("describe me");
        sc.button->set_x(20);
        sc.button->set_y(760);
        sc.app->addElement(sc.button.get());
        KivGlobals::layoutManager->validateNow();
        std::function<int(DisplayObject*)> count = [&](DisplayObject* o) {
            int n = 1;
            if (auto* c = dynamic_cast<DisplayObjectContainer*>(o))
                for (int i = 0; i < c->get_numChildren(); ++i) n += count(c->getChildAt(i));
            return n;
        };
        sc.objects = count(sc.app.get());
        sc.stage->queueKeyDown(122);  // F11
        sc.stage->frame();
        KivGlobals::layoutManager->validateNow();
        return sc;
    }();
    return s;
}

void pick(benchmark::State& state, bool paint) {
    Scene& s = scene();
    int i = 0;
    for (auto _ : state) {
        // Alternate between rectangles so that every pass changes the target.
        double x = 5 + (i % 40) * 12, y = 5 + (i % 37) * 15;
        ++i;
        s.stage->queueMouseMove(x, y);
        s.stage->processInput();
        KivGlobals::layoutManager->validateNow();
        if (paint) s.stage->paint(true);
    }
    state.counters["display objects"] = s.objects;
}

void BM_PickingPass(benchmark::State& state) { pick(state, false); }
void BM_PickingPassPainted(benchmark::State& state) { pick(state, true); }

void BM_DescribeSkinnedButton(benchmark::State& state) {
    Scene& s = scene();
    Debugger* d = Debugger::get_instance();
    for (auto _ : state) benchmark::DoNotOptimize(d->describe(Dynamic(s.button)));
}

}  // namespace

BENCHMARK(BM_PickingPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickingPassPainted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DescribeSkinnedButton)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
