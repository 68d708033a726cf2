// The skinnable data container: the five data settings held while the skin has no data
// group and carried across skin swaps, the renderers filled by the container, the
// renderer events relayed from the data group, and its own data group without a skin.
#include <gtest/gtest.h>
#include <vector>
#include "runtime/ClassBuilder.h"
#include "runtime/OpenFields.h"
#include "tests/ui/components/DataGroupTestSupport.h"
#include "ui/components/SkinnableDataContainer.h"
#include "ui/components/supportClasses/Skin.h"
#include "ui/layouts/HorizontalLayout.h"

using namespace dgtest;

namespace {
// A skin whose data group fills it; the skin leaves the group's layout to the group.
class DataSkin : public Skin {
    RT_CLASS(DataSkin)
public:
    Ref<DataGroup> dataGroup = make<DataGroup>();
    void createChildren() override {
        Skin::createChildren();
        dataGroup->set_percentWidth(100);
        dataGroup->set_percentHeight(100);
        addElement(dataGroup.get());
    }
};
// A skin that lays its data group out horizontally itself.
class RowSkin : public DataSkin {
    RT_CLASS(RowSkin)
public:
    Ref<HorizontalLayout> ownLayout = make<HorizontalLayout>();
    RowSkin() { dataGroup->set_layout(ownLayout.get()); }
};
}  // namespace

RT_REGISTER_CLASS(DataSkin, "test.datacontainer.DataSkin", Skin) { b.field("dataGroup", &DataSkin::dataGroup); }
RT_REGISTER_CLASS(RowSkin, "test.datacontainer.RowSkin", DataSkin) {}

namespace {
class SkinnableDataContainerTest : public DataGroupTestBase {
protected:
    // A container of test rows, 200 × 200 on the stage; the skin is set before it is shown.
    static Ref<SkinnableDataContainer> container(const Dynamic& skin) {
        auto c = make<SkinnableDataContainer>();
        c->set_itemRenderer(TestRowRenderer::staticClass());
        if (!skin.isNull()) c->set_skinName(skin);
        c->set_width(200);
        c->set_height(200);
        return c;
    }
    static void show(SkinnableDataContainer* c) {
        stage()->addChild(c);
        settleLayout();
    }
    static Dynamic cacheEntry(SkinnableDataContainer* c, const char* name) {
        OpenFields* f = c->getField("__dataGroupProperties").as<DynamicObject>()->openFields();
        return f ? f->get(name) : Dynamic();
    }
    static void swapSkin(SkinnableDataContainer* c, ClassInfo* skin) {
        c->set_skinName(Dynamic(skin));
        settleLayout();
    }
};

TEST_F(SkinnableDataContainerTest, SettingsMadeBeforeTheSkinReachItsDataGroupAndRowsAreFilledByTheContainer) {
    auto items = numberedItems(3);
    items->replaceItemAt(Dynamic(), 2);
    auto c = container(Dynamic(DataSkin::staticClass()));
    c->set_dataProvider(items.get());
    EXPECT_EQ(c->get_dataProvider(), items.get());  // read back from the cache
    EXPECT_EQ(c->get_itemRenderer(), TestRowRenderer::staticClass());
    show(c.get());

    auto* skin = dynamic_cast<DataSkin*>(c->get_skin());
    ASSERT_NE(skin, nullptr);
    ASSERT_EQ(c->dataGroup.get(), skin->dataGroup.get());
    DataGroup* group = c->dataGroup.get();
    EXPECT_EQ(group->get_dataProvider(), items.get());
    EXPECT_EQ(group->get_itemRenderer(), TestRowRenderer::staticClass());
    EXPECT_EQ(group->get_rendererOwner().get(), c.get());
    EXPECT_EQ(c->get_dataProvider(), items.get());
    // Markers for what was set here, nothing for the rest.
    EXPECT_EQ(cacheEntry(c.get(), "dataProvider"), Dynamic(true));
    EXPECT_EQ(cacheEntry(c.get(), "itemRenderer"), Dynamic(true));
    EXPECT_TRUE(cacheEntry(c.get(), "layout").isNull());

    for (int i = 0; i < 3; ++i) {
        TestRowRenderer* row = rowAt(group, i);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->lastOwner, c.get());
        EXPECT_EQ(row->writes, (std::vector<String>{"owner", "itemIndex", "label", "data"}));
        EXPECT_EQ(row->get_itemIndex(), i);
    }
    EXPECT_EQ(rowAt(group, 0)->get_label(), "item 0");
    EXPECT_EQ(rowAt(group, 2)->get_label(), " ");  // null shows one space
    EXPECT_EQ(c->itemToLabel(Dynamic()), " ");
    EXPECT_EQ(c->itemToLabel(Dynamic(42)), "42");

    // With the part present a setting goes straight to the group.
    auto other = numberedItems(1);
    c->set_dataProvider(other.get());
    EXPECT_EQ(group->get_dataProvider(), other.get());
    EXPECT_EQ(cacheEntry(c.get(), "dataProvider"), Dynamic(true));
}

TEST_F(SkinnableDataContainerTest, ASkinSwapCarriesWhatWasSetHereAndEmptiesTheOldGroup) {
    auto items = numberedItems(4);
    auto layout = make<VerticalLayout>();
    layout->set_gap(3);
    auto c = container(Dynamic(DataSkin::staticClass()));
    c->set_layout(layout.get());
    c->set_dataProvider(items.get());
    show(c.get());
    Ref<DataGroup> oldGroup = c->dataGroup;
    ASSERT_EQ(oldGroup->get_layout(), layout.get());
    // Set while the part is present: carried as well.
    c->set_itemRendererSkinName(Dynamic("rowLook"));

    swapSkin(c.get(), RowSkin::staticClass());
    auto* skin = dynamic_cast<RowSkin*>(c->get_skin());
    ASSERT_NE(skin, nullptr);
    DataGroup* group = c->dataGroup.get();
    ASSERT_EQ(group, skin->dataGroup.get());
    EXPECT_EQ(group->get_dataProvider(), items.get());
    EXPECT_EQ(group->get_itemRenderer(), TestRowRenderer::staticClass());
    EXPECT_EQ(group->get_layout(), layout.get());  // the container's layout wins over the skin's
    EXPECT_EQ(group->get_itemRendererSkinName(), Dynamic("rowLook"));
    EXPECT_EQ(group->get_rendererOwner().get(), c.get());
    EXPECT_NE(rowAt(group, 3), nullptr);

    EXPECT_EQ(oldGroup->get_rendererOwner(), nullptr);
    EXPECT_EQ(oldGroup->get_dataProvider(), nullptr);
    EXPECT_EQ(oldGroup->get_layout(), nullptr);
}

TEST_F(SkinnableDataContainerTest, ALayoutOnlyTheSkinSetStaysWithThatSkin) {
    auto c = container(Dynamic(RowSkin::staticClass()));
    c->set_layout(nullptr);  // a cached null is not applied
    c->set_dataProvider(numberedItems(2).get());
    show(c.get());
    // Held here: the swap lets go of the old skin.
    Ref<RowSkin> rowSkin(dynamic_cast<RowSkin*>(c->get_skin()));
    ASSERT_NE(rowSkin, nullptr);
    EXPECT_EQ(c->get_layout(), rowSkin->ownLayout.get());
    EXPECT_TRUE(cacheEntry(c.get(), "layout").isNull());

    swapSkin(c.get(), DataSkin::staticClass());
    ASSERT_NE(c->dataGroup, nullptr);
    EXPECT_NE(c->get_layout(), rowSkin->ownLayout.get());
    EXPECT_EQ(dynamic_cast<HorizontalLayout*>(c->get_layout()), nullptr);
}

TEST_F(SkinnableDataContainerTest, RendererEventsReachListenersAddedBeforeThePartUntilTheLastOneGoes) {
    auto items = numberedItems(2);
    auto c = container(Dynamic(DataSkin::staticClass()));
    c->set_dataProvider(items.get());
    std::vector<std::pair<String, Object*>> heard;
    auto listener = make<Closure>([&](const DynArgs& a) {
        auto* e = a[0].as<RendererExistenceEvent>();
        heard.emplace_back(e->type, e->target.get());
        return Dynamic();
    });
    auto second = make<Closure>([](const DynArgs&) { return Dynamic(); });
    c->addEventListener("rendererAdd", listener);
    c->addEventListener("rendererAdd", second);
    show(c.get());
    DataGroup* group = c->dataGroup.get();
    ASSERT_EQ(heard.size(), 2u);
    for (auto& [type, target] : heard) {
        EXPECT_EQ(type, "rendererAdd");
        EXPECT_EQ(target, c.get());  // re-sent from the container
    }

    c->removeEventListener("rendererAdd", second);
    items->addItem(Dynamic("more"));
    settleLayout();
    EXPECT_EQ(heard.size(), 3u);  // one listener left: still connected

    c->removeEventListener("rendererAdd", listener);
    EXPECT_FALSE(group->hasEventListener("rendererAdd"));
    items->addItem(Dynamic("again"));
    settleLayout();
    EXPECT_EQ(heard.size(), 3u);

    // A listener added while the part is present connects at once.
    c->addEventListener("rendererRemove", listener);
    items->removeItemAt(0);
    settleLayout();
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard.back().first, "rendererRemove");
}

TEST_F(SkinnableDataContainerTest, WithoutASkinTheContainerMakesAndDropsItsOwnDataGroup) {
    auto items = numberedItems(3);
    auto c = container(Dynamic());
    c->set_dataProvider(items.get());
    show(c.get());
    ASSERT_NE(c->dataGroup, nullptr);
    Ref<DataGroup> own = c->dataGroup;
    EXPECT_EQ(own->get_parent(), c.get());
    EXPECT_EQ(own->get_percentWidth(), 100);
    EXPECT_EQ(own->get_percentHeight(), 100);
    EXPECT_TRUE(own->get_clipAndEnableScrolling());
    auto* layout = dynamic_cast<VerticalLayout*>(own->get_layout());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->get_gap(), 0);
    EXPECT_EQ(layout->get_horizontalAlign(), "contentJustify");
    EXPECT_EQ(own->get_dataProvider(), items.get());
    EXPECT_EQ(own->get_rendererOwner().get(), c.get());
    EXPECT_EQ(own->get_width(), 200);  // laid out at the container's size
    EXPECT_EQ(rowAt(own.get(), 2)->get_y(), 2 * TestRowRenderer::ROW_HEIGHT);

    swapSkin(c.get(), DataSkin::staticClass());
    EXPECT_EQ(own->get_parent(), nullptr);
    EXPECT_EQ(own->get_dataProvider(), nullptr);
    ASSERT_NE(c->dataGroup, nullptr);
    EXPECT_NE(c->dataGroup.get(), own.get());
    EXPECT_EQ(c->dataGroup->get_dataProvider(), items.get());
}

TEST_F(SkinnableDataContainerTest, CachedEntriesOfTheWrongKindReadBackAsNull) {
    auto c = make<SkinnableDataContainer>();
    OpenFields& cache = c->getField("__dataGroupProperties").as<DynamicObject>()->ensureOpenFields();
    cache.set("layout", Dynamic("not a layout"));
    cache.set("itemRenderer", Dynamic(7));
    EXPECT_EQ(c->get_layout(), nullptr);
    EXPECT_EQ(c->get_itemRenderer(), nullptr);
    // The other three come back as stored.
    cache.set("itemRendererSkinName", Dynamic(7));
    EXPECT_EQ(c->get_itemRendererSkinName(), Dynamic(7));
    EXPECT_EQ(c->getField("hostComponentKey").asClass(), SkinnableDataContainer::staticClass());

    c->set_skinName(Dynamic(DataSkin::staticClass()));
    c->set_width(100);
    c->set_height(100);
    show(c.get());
    ASSERT_NE(c->dataGroup, nullptr);
    EXPECT_EQ(c->dataGroup->get_itemRenderer(), nullptr);
    EXPECT_EQ(cacheEntry(c.get(), "itemRenderer"), Dynamic(true));
}

}  // namespace
