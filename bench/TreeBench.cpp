// A 300-high tree (the theme's skins, virtual rows) over a tree collection of 111,110 nodes,
// fan-out 10 over five levels, as XML (arg 0) and as plain objects (arg 1). Each step is
// timed to its painted frame: expanding everything through openNodes, collapsing
// everything, expanding node by node in row order, opening and closing a fifth-level leaf
// given 1,000 children among the 111,110 shown rows (counting the collection's "add" and
// "remove"), 1,000 wheel steps (the slowest step and the most renderers alive) and the jump
// to the end.
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include "compat/FastXML.h"
#include "compat/FastXMLList.h"
#include "kit/display/Stage.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "ui/collections/ObjectCollection.h"
#include "ui/collections/XMLCollection.h"
#include "ui/components/Tree.h"
#include "ui/core/Injector.h"
#include "ui/core/KivGlobals.h"
#include "ui/core/Theme.h"
#include "ui/events/CollectionEvent.h"
#include "ui/managers/LayoutManager.h"
#include "ui/skins/themes/VectorTheme.h"

namespace {
constexpr int kFanOut = 10;
constexpr int kLevels = 5;

Stage* benchStage() {
    static Ref<Stage> stage = [] {
        ClassRegistration::runAll();
        auto s = make<Stage>(400, 400);
        auto first = make<UIComponent>();  // initialises the framework on this stage
        s->addChild(first.get());
        s->removeChild(first.get());
        Injector::mapClass(Dynamic(Theme::staticClass()), Dynamic(VectorTheme::staticClass()));
        return s;
    }();
    return stage.get();
}

// Validated and painted.
void frame() {
    KivGlobals::layoutManager->validateNow();
    benchStage()->paint(true);
}

// One collection of the benchmark: its rows' source and its inner nodes in document order.
struct Fixture {
    Ref<Object> collection;
    ITreeCollection* tree = nullptr;
    std::vector<Dynamic> inner;
    Dynamic deepLeaf;
    // Everything open, or only what must stay open (a hidden object root).
    Ref<Array> openNodes(bool all) {
        auto a = make<Array>();
        if (all) a->items = inner;
        else if (dynamic_cast<ObjectCollection*>(collection.get())) a->items.push_back(inner.front());
        return a;
    }
    void setOpen(bool all) {
        if (auto* x = dynamic_cast<XMLCollection*>(collection.get())) x->set_openNodes(openNodes(all));
        else static_cast<ObjectCollection*>(collection.get())->set_openNodes(openNodes(all));
    }
};

void xmlLevel(String& text, int level) {
    for (int i = 0; i < kFanOut; ++i) {
        if (level == kLevels) {
            text += "<leaf name=\"leaf\"/>";
        } else {
            text += "<node name=\"node\">";
            xmlLevel(text, level + 1);
            text += "</node>";
        }
    }
}

void collectXmlInner(FastXML* node, int level, Fixture& f) {
    Ref<FastXMLList> kids = node->getChildren("*");
    for (int i = 0; i < kids->length(); ++i) {
        Ref<FastXML> kid = kids->get(i);
        if (level < kLevels) {
            f.inner.emplace_back(kid.get());
            collectXmlInner(kid.get(), level + 1, f);
        } else if (f.deepLeaf.isNull()) {
            f.deepLeaf = Dynamic(kid.get());
        }
    }
}

Fixture makeXml(bool withDeepChildren) {
    String text = "<root>";
    xmlLevel(text, 1);
    text += "</root>";
    Fixture f;
    Ref<FastXML> root = FastXML::parse(text);
    collectXmlInner(root.get(), 1, f);
    if (withDeepChildren) {
        String kids = "<x>";
        for (int i = 0; i < 1000; ++i) kids += "<extra name=\"extra\"/>";
        kids += "</x>";
        f.deepLeaf.as<FastXML>()->appendChild(Dynamic(FastXML::parse(kids)->getChildren("*").get()));
    }
    auto c = make<XMLCollection>(root);
    f.tree = c.get();
    f.collection = c;
    return f;
}

Ref<DynamicObject> objectLevel(int level, Fixture& f, std::vector<Ref<DynamicObject>>& leaves) {
    auto node = DynamicObject::of({{"label", Dynamic("n")}});
    if (level <= kLevels) {
        auto kids = make<Array>();
        for (int i = 0; i < kFanOut; ++i) {
            Ref<DynamicObject> kid = objectLevel(level + 1, f, leaves);
            kids->push(Dynamic(kid.get()));
        }
        node->setField("children", Dynamic(kids.get()));
    } else {
        leaves.push_back(node);
    }
    return node;
}

Fixture makeObjects(bool withDeepChildren) {
    Fixture f;
    std::vector<Ref<DynamicObject>> leaves;
    Ref<DynamicObject> root = objectLevel(1, f, leaves);
    // Inner nodes in document order, below the hidden root.
    std::function<void(DynamicObject*, int)> walk = [&](DynamicObject* n, int level) {
        Ref<Array> kids = n->getField("children").asRef<Array>();
        for (const Dynamic& k : kids->items) {
            auto* kid = k.as<DynamicObject>();
            if (level < kLevels) {
                f.inner.push_back(k);
                walk(kid, level + 1);
            }
        }
    };
    // The hidden root stays open: its children are the top rows.
    f.inner.emplace_back(root.get());
    walk(root.get(), 1);
    f.deepLeaf = Dynamic(leaves.front().get());
    if (withDeepChildren) {
        auto kids = make<Array>();
        for (int i = 0; i < 1000; ++i) kids->push(Dynamic(DynamicObject::of({{"label", Dynamic("extra")}}).get()));
        leaves.front()->setField("children", Dynamic(kids.get()));
    }
    auto c = make<ObjectCollection>();
    c->set_source(Dynamic(root.get()));
    f.tree = c.get();
    f.collection = c;
    return f;
}

Fixture makeFixture(int kind, bool withDeepChildren = false) {
    return kind == 0 ? makeXml(withDeepChildren) : makeObjects(withDeepChildren);
}

Ref<Tree> showTree(Fixture& f) {
    auto tree = make<Tree>();
    // A label of its own for every node: an XML node without one shows its whole text.
    tree->set_labelField(dynamic_cast<XMLCollection*>(f.collection.get()) ? "@name" : "label");
    tree->set_dataProvider(f.tree);
    tree->set_width(300);
    tree->set_height(300);
    benchStage()->addChild(tree.get());
    frame();
    return tree;
}

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}
}  // namespace

// Each iteration on a fresh tree shown on the stage: prepare untimed, then step and the
// frame after it timed, then the rows counted and the tree taken off, untimed.
static void timeOnFreshTree(benchmark::State& state, const std::function<void(Fixture&, Tree*)>& prepare,
                            const std::function<void(Fixture&, Tree*)>& step) {
    benchStage();
    for (auto _ : state) {
        state.PauseTiming();
        Fixture f = makeFixture(int(state.range(0)));
        Ref<Tree> tree = showTree(f);
        if (prepare) prepare(f, tree.get());
        state.ResumeTiming();
        step(f, tree.get());
        frame();
        state.PauseTiming();
        state.counters["rows"] = f.tree->get_length();
        benchStage()->removeChild(tree.get());
        state.ResumeTiming();
    }
}

static void BM_ExpandAllByOpenNodes(benchmark::State& state) {
    timeOnFreshTree(state, nullptr, [](Fixture& f, Tree*) { f.setOpen(true); });
}
BENCHMARK(BM_ExpandAllByOpenNodes)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

static void BM_CollapseAll(benchmark::State& state) {
    timeOnFreshTree(
        state,
        [](Fixture& f, Tree*) {
            f.setOpen(true);
            frame();
        },
        [](Fixture& f, Tree*) { f.setOpen(false); });
}
BENCHMARK(BM_CollapseAll)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

static void BM_ExpandNodeByNode(benchmark::State& state) {
    timeOnFreshTree(state, nullptr, [](Fixture& f, Tree* tree) {
        for (int i = 0; i < f.tree->get_length(); ++i) {
            Dynamic item = f.tree->getItemAt(i);
            if (f.tree->hasChildren(item) && !f.tree->isItemOpen(item)) tree->expandItem(item);
        }
    });
}
BENCHMARK(BM_ExpandNodeByNode)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// Opening, then closing, a fifth-level leaf given 1,000 children, the tree scrolled to it.
static void BM_DeepLeafOpenClose(benchmark::State& state) {
    benchStage();
    Fixture f = makeFixture(int(state.range(0)), true);
    Ref<Tree> tree = showTree(f);
    f.setOpen(true);
    frame();
    int adds = 0, removes = 0;
    dynamic_cast<EventDispatcher*>(f.collection.get())
        ->addEventListener(CollectionEvent::COLLECTION_CHANGE, closure([&](const DynArgs& a) {
            String kind = a[0].as<CollectionEvent>()->kind.value_or("");
            adds += kind == "add";
            removes += kind == "remove";
            return Dynamic();
        }));
    double worstOpen = 0, worstClose = 0;
    for (auto _ : state) {
        adds = removes = 0;
        auto t0 = std::chrono::steady_clock::now();
        tree->expandItem(f.deepLeaf);
        frame();
        worstOpen = std::max(worstOpen, msSince(t0));
        t0 = std::chrono::steady_clock::now();
        tree->expandItem(f.deepLeaf, false);
        frame();
        worstClose = std::max(worstClose, msSince(t0));
    }
    state.counters["rows"] = f.tree->get_length();
    state.counters["adds"] = adds;
    state.counters["removes"] = removes;
    state.counters["worstOpenMs"] = worstOpen;
    state.counters["worstCloseMs"] = worstClose;
    benchStage()->removeChild(tree.get());
}
BENCHMARK(BM_DeepLeafOpenClose)->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond);

// 1,000 wheel steps over the fully open tree, each to its painted frame.
static void BM_WheelSteps(benchmark::State& state) {
    Stage* stage = benchStage();
    Fixture f = makeFixture(int(state.range(0)));
    Ref<Tree> tree = showTree(f);
    f.setOpen(true);
    frame();
    for (auto _ : state) {
        double worst = 0;
        int most = 0;
        for (int i = 0; i < 1000; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            stage->queueMouseWheel(150, 150, -3);
            stage->processInput();
            frame();
            worst = std::max(worst, msSince(t0));
            most = std::max(most, tree->dataGroup->get_numChildren());
        }
        state.counters["worstStepMs"] = worst;
        state.counters["mostRenderers"] = most;
        state.counters["scrolledTo"] = tree->dataGroup->get_verticalScrollPosition();
    }
    benchStage()->removeChild(tree.get());
}
BENCHMARK(BM_WheelSteps)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

static void BM_JumpToEnd(benchmark::State& state) {
    benchStage();
    Fixture f = makeFixture(int(state.range(0)));
    Ref<Tree> tree = showTree(f);
    f.setOpen(true);
    frame();
    for (auto _ : state) {
        state.PauseTiming();
        tree->dataGroup->set_verticalScrollPosition(0);
        frame();
        state.ResumeTiming();
        DataGroup* group = tree->dataGroup.get();
        group->set_verticalScrollPosition(group->get_contentHeight() - group->get_height());
        frame();
    }
    benchStage()->removeChild(tree.get());
}
BENCHMARK(BM_JumpToEnd)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
