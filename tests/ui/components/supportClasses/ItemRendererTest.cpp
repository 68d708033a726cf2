// The plain item renderer: what a data group shows when nobody names a renderer class.
#include <gtest/gtest.h>
#include "runtime/ClassInfo.h"
#include "tests/ui/components/DataGroupTestSupport.h"
#include "ui/components/supportClasses/ItemRenderer.h"
#include "ui/core/IStateClient.h"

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

namespace {
// Records every dataChanged with the data it saw.
class RecordingRenderer : public ItemRenderer {
public:
    std::vector<Dynamic> seen;
    void dataChanged() override { seen.push_back(get_data()); }
};
}  // namespace

TEST_F(ItemRendererTest, DataReachesDataChangedAtTheFirstPassOrAtOnceOnceParented) {
    auto r = make<RecordingRenderer>();
    EXPECT_EQ(r->get_itemIndex(), -1);
    EXPECT_TRUE(r->get_data().isNull());

    // Unparented: nothing until the first pass, then once with the last value.
    r->set_data(Dynamic("first"));
    r->set_data(Dynamic("second"));
    EXPECT_TRUE(r->seen.empty());
    EXPECT_TRUE(r->getField("dataChangedFlag").toBool());
    stage()->addChild(r.get());
    settleLayout();
    EXPECT_EQ(r->seen, std::vector<Dynamic>{Dynamic("second")});
    EXPECT_FALSE(r->getField("dataChangedFlag").toBool());

    // Parented: at once, each time, the same item again included.
    r->set_data(Dynamic("third"));
    r->set_data(Dynamic("third"));
    EXPECT_EQ(r->seen, (std::vector<Dynamic>{Dynamic("second"), Dynamic("third"), Dynamic("third")}));
    settleLayout();
    EXPECT_EQ(r->seen.size(), 3u);

    // Taken off the stage, an initialised renderer still hears new data at once.
    stage()->removeChild(r.get());
    r->set_data(Dynamic("fourth"));
    EXPECT_EQ(r->seen.back(), Dynamic("fourth"));
}

TEST_F(ItemRendererTest, ARowIsNoLinkAndItsChildrenTakeThePointer) {
    auto r = make<ItemRenderer>();
    EXPECT_TRUE(r->get_mouseChildren());
    EXPECT_FALSE(r->get_buttonMode());
    EXPECT_FALSE(r->get_useHandCursor());
    // Every renderer without a key of its own finds its skin under this class.
    EXPECT_EQ(r->get_hostComponentKey().asClass(), ItemRenderer::staticClass());
}

TEST_F(ItemRendererTest, ASelectedRowShowsDownWhateverThePointerDoesEvenWhenDisabled) {
    auto r = make<ItemRenderer>();
    r->set_skinName(Dynamic(ClassRegistry::find("org.zavevuzo.kivUI.skins.vector.ItemRendererSkin")));
    r->set_label("row");
    r->set_width(100);
    r->set_height(22);
    stage()->addChild(r.get());
    settleLayout();
    auto* skin = r->get_skinObject().as<IStateClient>();
    ASSERT_NE(skin, nullptr);
    auto state = [&] {
        settleLayout();
        return skin->get_currentState();
    };
    EXPECT_EQ(state(), "up");

    stage()->queueMouseMove(50, 11);
    stage()->processInput();
    EXPECT_EQ(state(), "over");
    r->set_selected(true);
    EXPECT_EQ(state(), "down");
    stage()->queueMouseMove(150, 11);
    stage()->processInput();
    EXPECT_EQ(state(), "down");

    // An equal value leaves the skin state alone.
    r->set_selected(true);
    EXPECT_FALSE(r->getField("stateIsDirty").toBool());

    r->set_enabled(false);
    settleLayout();
    EXPECT_EQ(r->getCurrentSkinState(), "down");
    EXPECT_EQ(state(), "down");
    r->set_selected(false);
    settleLayout();
    EXPECT_EQ(r->getCurrentSkinState(), "disabled");
}
