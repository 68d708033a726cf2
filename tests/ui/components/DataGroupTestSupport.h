#pragma once
// Shared by the data-group tests: collections of numbered items, a data group of test rows
// shown on the test stage, and a recorder of the renderer events it sends.
#include <gtest/gtest.h>
#include <vector>
#include "kit/utils/KitClock.h"
#include "runtime/Function.h"
#include "tests/ui/UiTestStage.h"
#include "tests/ui/components/TestRowRenderer.h"
#include "ui/collections/ArrayCollection.h"
#include "ui/components/DataGroup.h"
#include "ui/events/RendererExistenceEvent.h"
#include "ui/layouts/VerticalLayout.h"

namespace dgtest {

// "item 0", "item 1", ...
inline Ref<ArrayCollection> numberedItems(int n) {
    auto source = make<Array>();
    source->items.reserve(size_t(n));
    for (int i = 0; i < n; ++i) source->items.emplace_back(String("item ") + std::to_string(i));
    return make<ArrayCollection>(source);
}

inline Ref<VerticalLayout> virtualLayout() {
    auto layout = make<VerticalLayout>();
    layout->set_gap(0);
    layout->set_horizontalAlign("contentJustify");
    layout->set_useVirtualLayout(true);
    return layout;
}

// A data group of test rows over the collection, clipped to w × h, on the stage, settled.
inline Ref<DataGroup> shownGroup(const Ref<ArrayCollection>& items, const Ref<LayoutBase>& layout = nullptr,
                                 double w = 200, double h = 200) {
    auto group = make<DataGroup>();
    group->set_itemRenderer(TestRowRenderer::staticClass());
    if (layout) group->set_layout(layout.get());
    group->set_dataProvider(items.get());
    group->set_width(w);
    group->set_height(h);
    group->set_clipAndEnableScrolling(true);
    uiTestStage()->addChild(group.get());
    settleLayout();
    return group;
}

inline TestRowRenderer* rowAt(DataGroup* group, int index) {
    return dynamic_cast<TestRowRenderer*>(group->getElementAt(index).object());
}

// The renderers in their slots, as (slot, itemIndex, label) checks.
inline void expectRowsNumbered(DataGroup* group) {
    for (auto& [slot, r] : group->indexToRenderer) {
        EXPECT_EQ(r->get_itemIndex(), slot);
        EXPECT_EQ(r->get_data(), group->get_dataProvider()->getItemAt(slot)) << "slot " << slot;
    }
}

struct RendererEventLog {
    struct Entry {
        String type;
        Object* renderer;
        int index;
        Dynamic data;
        // Whether the renderer was a child of the group when the event came.
        bool wasChild;
    };
    std::vector<Entry> entries;

    void listen(DataGroup* group) {
        for (const char* type : {"rendererAdd", "rendererRemove"}) {
            group->addEventListener(type, make<Closure>([this, group](const DynArgs& args) {
                auto* e = args[0].as<RendererExistenceEvent>();
                auto* d = dynamic_cast<DisplayObject*>(e->renderer.get());
                entries.push_back({e->type, e->renderer.get(), e->index, e->data,
                                   d && d->get_parent() == group});
                return Dynamic();
            }));
        }
    }
    int count(const String& type) const {
        int n = 0;
        for (auto& e : entries) n += e.type == type;
        return n;
    }
};

class DataGroupTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        clearUiTestStage();
        KitClock::useManual(10000);
        TestRowRenderer::made = 0;
    }
    void TearDown() override {
        clearUiTestStage();
        KitClock::useSystem();
    }
    static Stage* stage() { return uiTestStage(); }
};

}  // namespace dgtest
