// The row skins drawn headless on item renderers over white: the list row in its states
// and the tree row's strip with the disclosure triangle.
#include <gtest/gtest.h>
#include "kit/utils/KitClock.h"
#include "tests/ui/PictureSupport.h"
#include "tests/ui/UiTestStage.h"
#include "ui/components/Group.h"
#include "ui/components/ToggleButton.h"
#include "ui/components/supportClasses/ItemRenderer.h"
#include "ui/skins/vector/ItemRendererSkin.h"
#include "ui/skins/vector/TreeItemRendererSkin.h"
#include "ui/text/Label.h"

namespace {
constexpr int kItemRendererSkinsWhite = 0xFFFFFF;
constexpr int kBlue = 0x4F83C4;
constexpr int kLine = 0xD4D4D4;

class ItemRendererSkinsTest : public ::testing::Test {
protected:
    void SetUp() override { clearUiTestStage(); }
    void TearDown() override { clearUiTestStage(); }
    static Ref<ItemRenderer> row(ClassInfo* skin, double y, double w = 100, double h = 22) {
        auto r = make<ItemRenderer>();
        r->set_skinName(Dynamic(skin));
        r->set_label("Row");
        r->set_y(y);
        r->set_width(w);
        r->set_height(h);
        uiTestStage()->addChild(r.get());
        return r;
    }
    static Rgb at(int x, int y) { return pixelAt(uiTestStage(), x, y); }
};

template <class S>
S* skinOf(ItemRenderer* r) {
    return r->get_skinObject().as<S>();
}
}  // namespace

TEST_F(ItemRendererSkinsTest, ListRowsAreWhiteUntilHoveredOrSelectedThenBlueOverAGreyLine) {
    // Four rows, 22 apart: up, over (the pointer), selected, selected with the pointer.
    auto up = row(ItemRendererSkin::staticClass(), 0);
    auto over = row(ItemRendererSkin::staticClass(), 30);
    auto selected = row(ItemRendererSkin::staticClass(), 60);
    auto both = row(ItemRendererSkin::staticClass(), 90);
    selected->set_selected(true);
    both->set_selected(true);
    paintUiStage();
    uiTestStage()->queueMouseMove(50, 41);
    uiTestStage()->processInput();
    paintUiStage();
    savePicture(uiTestStage(), "item-renderer-skin-states");

    EXPECT_EQ(skinOf<ItemRendererSkin>(up.get())->get_currentState(), "up");
    EXPECT_EQ(skinOf<ItemRendererSkin>(over.get())->get_currentState(), "over");
    EXPECT_EQ(skinOf<ItemRendererSkin>(selected.get())->get_currentState(), "down");
    EXPECT_GE(up->get_height(), 21);

    // Up: white to the last line, dark text.
    EXPECT_TRUE(near(at(2, 11), rgb(kItemRendererSkinsWhite)));
    EXPECT_TRUE(near(at(2, 21), rgb(kItemRendererSkinsWhite)));
    EXPECT_EQ(skinOf<ItemRendererSkin>(up.get())->labelDisplay->get_textColor(), 0x333333u);
    for (auto* r : {over.get(), selected.get(), both.get()}) {
        int top = int(r->get_y());
        EXPECT_TRUE(near(at(2, top + 11), rgb(kBlue))) << top;
        EXPECT_TRUE(near(at(98, top + 20), rgb(kBlue))) << top;
        EXPECT_TRUE(near(at(2, top + 21), rgb(kLine))) << top;
        EXPECT_TRUE(near(at(2, top + 23), rgb(kItemRendererSkinsWhite))) << top;
        EXPECT_EQ(skinOf<ItemRendererSkin>(r)->labelDisplay->get_textColor(), 0xFFFFFFu) << top;
        EXPECT_EQ(skinOf<ItemRendererSkin>(r)->get_alpha(), 1);
    }
    // The label shows: white text leaves no dark pixel on blue, dark text does on white.
    auto darkest = [&](int top) {
        int d = 255;
        for (int y = top + 3; y < top + 19; ++y)
            for (int x = 30; x < 70; ++x) {
                Rgb c = at(x, y);
                d = std::min(d, std::max(c.r, std::max(c.g, c.b)));
            }
        return d;
    };
    EXPECT_LT(darkest(0), 0x80);
    EXPECT_GE(darkest(60), 0xC4 - 2);

    // The pointer leaves: the hovered row goes back to white, the selected ones stay blue.
    uiTestStage()->queueMouseMove(150, 41);
    uiTestStage()->processInput();
    paintUiStage();
    EXPECT_TRUE(near(at(2, 41), rgb(kItemRendererSkinsWhite)));
    EXPECT_TRUE(near(at(2, 71), rgb(kBlue)));
}

TEST_F(ItemRendererSkinsTest, ADisabledRowTurnsGreyUnlessSelectedThenItStaysBlue) {
    auto plain = row(ItemRendererSkin::staticClass(), 0);
    auto selected = row(ItemRendererSkin::staticClass(), 30);
    selected->set_selected(true);
    plain->set_enabled(false);
    selected->set_enabled(false);
    paintUiStage();
    savePicture(uiTestStage(), "item-renderer-skin-disabled");

    // The skin has no "disabled" look: the host greys itself.
    EXPECT_TRUE(plain->getField("grayFilterIsSet").toBool());
    EXPECT_TRUE(near(at(2, 11), rgb(kItemRendererSkinsWhite)));
    // Selected, it shows "down", which the skin has: no grey, still blue.
    EXPECT_FALSE(selected->getField("grayFilterIsSet").toBool());
    EXPECT_TRUE(near(at(2, 41), rgb(kBlue)));
    EXPECT_TRUE(near(at(2, 51), rgb(kLine)));
}

TEST_F(ItemRendererSkinsTest, TheTreeRowCentresItsTriangleInTheStripBeforeTheLabel) {
    auto r = row(TreeItemRendererSkin::staticClass(), 0, 100, 22);
    paintUiStage();
    savePicture(uiTestStage(), "tree-item-renderer-skin");
    auto* skin = skinOf<TreeItemRendererSkin>(r.get());
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->get_minHeight(), 22);
    EXPECT_EQ(skin->get_currentState(), "up");
    ASSERT_TRUE(skin->disclosureButton && skin->iconDisplay && skin->contentGroup);
    EXPECT_EQ(skin->labelDisplay->get_parent(), static_cast<DisplayObjectContainer*>(skin->contentGroup.get()));
    EXPECT_EQ(skin->contentGroup->getElementIndex(skin->disclosureButton.get()), 0);
    EXPECT_EQ(skin->contentGroup->getElementIndex(skin->iconDisplay.get()), 1);
    EXPECT_EQ(skin->contentGroup->getElementIndex(skin->labelDisplay.get()), 2);
    // The label follows the icon one pixel after it.
    EXPECT_GE(skin->labelDisplay->get_x(), skin->iconDisplay->get_x() + skin->iconDisplay->get_width() + 1);

    EXPECT_TRUE(near(at(3, 11), rgb(0x666666)));
    // The triangle's column 3 is dark as far above the middle as below it.
    int first = -1, last = -1;
    for (int y = 0; y < 22; ++y) {
        Rgb c = at(3, y);
        if (std::max(c.r, std::max(c.g, c.b)) < 0xC0) {
            if (first < 0) first = y;
            last = y;
        }
    }
    ASSERT_GE(first, 0);
    EXPECT_NEAR((first + last) / 2.0, 10.5, 1.0) << first << ".." << last;
    EXPECT_TRUE(near(at(3, 1), rgb(kItemRendererSkinsWhite)));
    EXPECT_TRUE(near(at(3, 20), rgb(kItemRendererSkinsWhite)));
}

TEST_F(ItemRendererSkinsTest, PartsAreReadAndWrittenByNameAndAWrongKindStoresNull) {
    auto skin = make<TreeItemRendererSkin>();
    skin->createChildren();
    for (const char* part : {"labelDisplay", "iconDisplay", "disclosureButton", "contentGroup"}) {
        EXPECT_FALSE(skin->getField(part).isNull()) << part;
        skin->setField(part, Dynamic(make<Group>().get()));
    }
    EXPECT_EQ(skin->labelDisplay, nullptr);
    EXPECT_EQ(skin->iconDisplay, nullptr);
    EXPECT_EQ(skin->disclosureButton, nullptr);
    EXPECT_NE(skin->contentGroup, nullptr);
}
