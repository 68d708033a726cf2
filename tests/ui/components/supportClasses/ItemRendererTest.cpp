// The plain item renderer: what a data group shows when nobody names a renderer class.
#include <gtest/gtest.h>
#include "runtime/ClassInfo.h"
#include "tests/ui/components/DataGroupTestSupport.h"
#include "ui/components/supportClasses/ItemRenderer.h"

using namespace dgtest;

class ItemRendererTest : public DataGroupTestBase {};

TEST_F(ItemRendererTest, ADataGroupWithoutARendererClassShowsItemRenderers) {
    auto source = make<Array>();
    source->items = {Dynamic("alpha"), Dynamic(42), Dynamic()};
    auto items = make<ArrayCollection>(source);
    auto group = make<DataGroup>();
    group->set_dataProvider(items.get());
    group->set_width(200);
    group->set_height(200);
    uiTestStage()->addChild(group.get());
    settleLayout();

    ASSERT_EQ(group->get_numElements(), 3);
    const char* labels[] = {"alpha", "42", " "};  // a null item shows one space
    for (int i = 0; i < 3; ++i) {
        auto* r = dynamic_cast<ItemRenderer*>(group->getElementAt(i).object());
        ASSERT_NE(r, nullptr) << "row " << i;
        EXPECT_EQ(r->get_itemIndex(), i);
        EXPECT_EQ(r->get_label(), labels[i]);
        EXPECT_TRUE(Dynamic::looseEquals(r->get_data(), items->getItemAt(i))) << "row " << i;
        EXPECT_FALSE(r->get_selected());
    }

    // An insertion renumbers the rows below it and the new row gets its item.
    items->addItemAt(Dynamic("first"), 0);
    settleLayout();
    ASSERT_EQ(group->get_numElements(), 4);
    for (int i = 0; i < 4; ++i) {
        auto* r = dynamic_cast<ItemRenderer*>(group->getElementAt(i).object());
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->get_itemIndex(), i);
        EXPECT_TRUE(Dynamic::looseEquals(r->get_data(), items->getItemAt(i)));
    }
}

TEST_F(ItemRendererTest, ItsFourSettingsAreKeptAndReadByName) {
    auto made = ClassRegistry::find("org.zavevuzo.kivUI.components.supportClasses.ItemRenderer")->create({});
    auto* r = dynamic_cast<ItemRenderer*>(made.get());
    ASSERT_NE(r, nullptr);
    EXPECT_NE(dynamic_cast<IItemRenderer*>(made.get()), nullptr);
    EXPECT_EQ(r->get_itemIndex(), -1);
    made->setField("selected", Dynamic(true));
    made->setField("itemIndex", Dynamic(7));
    made->setField("data", Dynamic("payload"));
    made->setField("label", Dynamic("shown"));
    EXPECT_TRUE(r->get_selected());
    EXPECT_EQ(r->get_itemIndex(), 7);
    EXPECT_EQ(r->get_data().toString(), "payload");
    EXPECT_EQ(r->get_label(), "shown");
    EXPECT_EQ(made->getField("itemIndex").asInt(), 7);
}
