// The tree row renderer as a user meets it: its content indented by depth, the toggle shown
// for nodes with children, a press on the toggle asking to open or close (and selecting
// nothing), right clicks reported off the toggle only, and every part optional.
#include <gtest/gtest.h>
#include "kit/display/Graphics.h"
#include "runtime/ClassBuilder.h"
#include "tests/ui/components/ButtonSupport.h"
#include "ui/components/Group.h"
#include "ui/components/ToggleButton.h"
#include "ui/components/UIAsset.h"
#include "ui/components/supportClasses/Skin.h"
#include "ui/components/supportClasses/TreeItemRenderer.h"
#include "ui/core/SkinPartUtil.h"
#include "ui/events/TreeEvent.h"
#include "ui/layouts/HorizontalLayout.h"
#include "ui/text/Label.h"

using namespace buttontest;

namespace {
// An icon that counts the skin names it is given.
class CountingIcon : public UIAsset {
    RT_CLASS(CountingIcon)
public:
    int skinNameWrites = 0;
    Dynamic set_skinName(const Dynamic& value) override {
        ++skinNameWrites;
        return UIAsset::set_skinName(value);
    }
};

// A row strip: a 12-pixel toggle, a 12-pixel icon and the label, left to right.
class RowSkin : public Skin {
    RT_CLASS(RowSkin)
public:
    Ref<Group> contentGroup = make<Group>();
    Ref<ToggleButton> disclosureButton = make<ToggleButton>();
    Ref<CountingIcon> iconDisplay = make<CountingIcon>();
    Ref<Label> labelDisplay = make<Label>();
    RowSkin() {
        contentGroup->set_top(0);
        contentGroup->set_bottom(0);
        auto strip = make<HorizontalLayout>();
        strip->set_gap(0);
        strip->set_verticalAlign("middle");
        contentGroup->set_layout(strip.get());
        disclosureButton->set_width(12);
        disclosureButton->set_height(12);
        iconDisplay->set_width(12);
        iconDisplay->set_height(12);
        contentGroup->addElement(disclosureButton.get());
        contentGroup->addElement(iconDisplay.get());
        contentGroup->addElement(labelDisplay.get());
        addElement(contentGroup.get());
    }
    // A white ground: the whole row takes the pointer.
    void updateDisplayList(double w, double h) override {
        Skin::updateDisplayList(w, h);
        get_graphics()->clear();
        get_graphics()->beginFill(0xFFFFFF);
        get_graphics()->drawRect(0, 0, w, h);
    }
};

// Only the label: none of the tree parts.
class LabelOnlySkin : public Skin {
    RT_CLASS(LabelOnlySkin)
public:
    Ref<Label> labelDisplay = make<Label>();
    LabelOnlySkin() { addElement(labelDisplay.get()); }
};
}  // namespace

RT_REGISTER_CLASS(CountingIcon, "test.treerow.CountingIcon", UIAsset) {}
RT_REGISTER_CLASS(RowSkin, "test.treerow.RowSkin", Skin) {
    b.field("contentGroup", &RowSkin::contentGroup);
    b.field("disclosureButton", &RowSkin::disclosureButton);
    b.field("iconDisplay", &RowSkin::iconDisplay);
    b.field("labelDisplay", &RowSkin::labelDisplay);
}
RT_REGISTER_CLASS(LabelOnlySkin, "test.treerow.LabelOnlySkin", Skin) {
    b.field("labelDisplay", &LabelOnlySkin::labelDisplay);
}

namespace {
using TreeItemRendererLines = std::vector<String>;

class TreeItemRendererTest : public ButtonTest {
protected:
    Ref<TreeItemRenderer> row = make<TreeItemRenderer>();
    std::vector<String> log;

    // The row at the stage's top left, 200 × 20, under the given skin.
    void show(ClassInfo* skin = RowSkin::staticClass()) {
        row->set_skinName(Dynamic(skin));
        row->set_width(200);
        row->set_height(20);
        row->set_itemIndex(4);
        row->set_data(Dynamic("node"));
        for (const char* type : {"itemOpening", "itemRightClick"})
            row->addEventListener(type, closure([this](const DynArgs& a) {
                auto* e = a[0].as<TreeEvent>();
                String line = e->type + " " + std::to_string(e->itemIndex) + " " + e->item.toString() +
                              (e->cancelable ? " cancelable" : "") + (e->opening ? " opening" : "");
                if (e->itemRenderer.get() != row.get()) line += " (other renderer)";
                log.push_back(line);
                return Dynamic();
            }));
        // A press listener of an owner, at the default priority.
        row->addEventListener("mouseDown", closure([this](const DynArgs&) {
            log.push_back("row pressed");
            return Dynamic();
        }));
        stage()->addChild(row.get());
        settleLayout();
    }
    RowSkin* skin() { return row->get_skinObject().as<RowSkin>(); }
    // The toggle's middle on the stage.
    double toggleX() { return row->get_depth() * row->get_indentation() + 6; }
    void rightClick(double x, double y) {
        stage()->queueMouseMove(x, y);
        stage()->queueMouseDown(x, y, Stage::Button::Right);
        stage()->queueMouseUp(x, y, Stage::Button::Right);
        stage()->processInput();
        settleLayout();
    }
    TreeItemRendererLines take() { return std::exchange(log, {}); }
};

TEST_F(TreeItemRendererTest, TheContentIsIndentedByDepth) {
    EXPECT_EQ(row->get_indentation(), 17);
    EXPECT_EQ(row->get_hostComponentKey().asClass(), TreeItemRenderer::staticClass());
    // The button's label part first, then the row's own three.
    std::vector<String> parts;
    for (const Dynamic& p : SkinPartUtil::getSkinParts(row.get())->items) parts.push_back(p.toString());
    EXPECT_EQ(parts, (std::vector<String>{"labelDisplay", "iconDisplay", "disclosureButton", "contentGroup"}));
    // Set before the part arrives: applied when it does.
    row->set_depth(3);
    show();
    EXPECT_EQ(skin()->contentGroup->get_x(), 51);
    // A new indentation waits for the next depth or content group.
    row->set_indentation(10);
    settleLayout();
    EXPECT_EQ(skin()->contentGroup->get_x(), 51);
    row->set_depth(2);
    EXPECT_EQ(skin()->contentGroup->get_x(), 20);
    row->set_depth(3);
    row->set_skinName(Dynamic(LabelOnlySkin::staticClass()));
    settleLayout();
    row->set_skinName(Dynamic(RowSkin::staticClass()));
    settleLayout();
    EXPECT_EQ(skin()->contentGroup->get_x(), 30);
}

TEST_F(TreeItemRendererTest, TheToggleShowsForNodesWithChildrenAndFollowsOpened) {
    show();
    ToggleButton* toggle = skin()->disclosureButton.get();
    EXPECT_FALSE(toggle->get_visible());
    EXPECT_FALSE(toggle->autoSelected);
    row->set_hasChildren(true);
    EXPECT_TRUE(toggle->get_visible());
    row->set_opened(true);
    EXPECT_TRUE(toggle->get_selected());

    // Pressing the toggle asks to close the open row, and changes nothing by itself.
    click(toggleX(), 10);
    EXPECT_EQ(take(), TreeItemRendererLines{"itemOpening 4 node cancelable"});
    EXPECT_TRUE(row->get_opened());
    EXPECT_TRUE(toggle->get_selected());
    row->set_opened(false);
    EXPECT_FALSE(toggle->get_selected());
    click(toggleX(), 10);
    EXPECT_EQ(take(), TreeItemRendererLines{"itemOpening 4 node cancelable opening"});
    EXPECT_FALSE(toggle->get_selected());

    // A press elsewhere on the row passes to the owner.
    click(150, 10);
    EXPECT_EQ(take(), TreeItemRendererLines{"row pressed"});

    // Without the toggle part the old button is visible and auto-selecting again.
    Ref<ToggleButton> held = skin()->disclosureButton;
    row->set_hasChildren(false);
    EXPECT_FALSE(held->get_visible());
    row->set_skinName(Dynamic(LabelOnlySkin::staticClass()));
    settleLayout();
    EXPECT_EQ(row->disclosureButton, nullptr);
    EXPECT_TRUE(held->get_visible());
    EXPECT_TRUE(held->autoSelected);
    // Its presses no longer reach the row's listeners.
    held->dispatchEvent(make<MouseEvent>("mouseDown"));
    EXPECT_TRUE(take().empty());
}

TEST_F(TreeItemRendererTest, RightClicksAreReportedOffTheToggleOnly) {
    row->set_hasChildren(true);
    show();
    rightClick(toggleX(), 10);
    EXPECT_TRUE(take().empty());
    rightClick(150, 10);
    EXPECT_EQ(take(), TreeItemRendererLines{"itemRightClick 4 node cancelable"});
}

TEST_F(TreeItemRendererTest, EveryPropertyWorksWithoutItsPartAndTheIconOnlyHearsChanges) {
    show(LabelOnlySkin::staticClass());
    row->set_depth(2);
    row->set_hasChildren(true);
    row->set_opened(true);
    row->set_iconSkinName(Dynamic("folder"));
    EXPECT_EQ(row->get_depth(), 2);
    EXPECT_TRUE(row->get_hasChildren());
    EXPECT_TRUE(row->get_opened());
    EXPECT_EQ(row->get_iconSkinName(), Dynamic("folder"));

    // The parts arrive and take the values.
    row->set_skinName(Dynamic(RowSkin::staticClass()));
    settleLayout();
    EXPECT_EQ(skin()->contentGroup->get_x(), 34);
    EXPECT_TRUE(skin()->disclosureButton->get_visible());
    EXPECT_TRUE(skin()->disclosureButton->get_selected());
    EXPECT_EQ(skin()->iconDisplay->get_skinName(), Dynamic("folder"));
    int writes = skin()->iconDisplay->skinNameWrites;
    row->set_iconSkinName(Dynamic("folder"));
    EXPECT_EQ(skin()->iconDisplay->skinNameWrites, writes);
    row->set_iconSkinName(Dynamic());
    EXPECT_EQ(skin()->iconDisplay->skinNameWrites, writes + 1);
    EXPECT_TRUE(skin()->iconDisplay->get_skinName().isNull());

    // By name, as converted code and the inspector reach it.
    row->setField("opened", Dynamic(false));
    EXPECT_FALSE(skin()->disclosureButton->get_selected());
    EXPECT_EQ(row->getField("depth"), Dynamic(2));
}
}  // namespace
