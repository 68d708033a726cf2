// A three-level tree drawn headless over white with the theme's skins: the selected row
// blue over its grey bottom line, each level's content 17 pixels further right, closed and
// open toggles, and the whole tree faded when disabled.
#include <gtest/gtest.h>
#include "compat/FastXML.h"
#include "compat/FastXMLList.h"
#include "kit/geom/Point.h"
#include "tests/ui/PictureSupport.h"
#include "tests/ui/components/ButtonSupport.h"
#include "ui/collections/XMLCollection.h"
#include "ui/components/Tree.h"
#include "ui/components/supportClasses/TreeItemRenderer.h"

using namespace buttontest;

namespace {
constexpr int kSelected = 0x4F83C4;
constexpr int kLine = 0xD4D4D4;

class TreePictureTest : public ButtonTest {
protected:
    Ref<Tree> tree = make<Tree>();
    Ref<XMLCollection> xml;

    // a(b(c)), d, e with a and b open; d selected.
    void show() {
        xml = make<XMLCollection>(FastXML::parse(
            "<r><a name=\"Alpha\"><b name=\"Beta\"><c name=\"Gamma\"/></b></a><d name=\"Delta\"/>"
            "<e name=\"Epsilon\"/></r>"));
        tree->set_dataProvider(xml.get());
        tree->set_labelField("@name");
        tree->set_x(10);
        tree->set_y(10);
        tree->set_width(200);
        tree->set_height(140);
        stage()->addChild(tree.get());
        settleLayout();
        tree->expandItem(xml->getItemAt(0));
        tree->expandItem(xml->getItemAt(1));
        tree->set_selectedIndex(3);
        paintUiStage();
    }
    TreeItemRenderer* row(int i) { return dynamic_cast<TreeItemRenderer*>(tree->dataGroup->getElementAt(i).get()); }
    // The row's band on the stage: top and bottom pixel rows, left edge.
    struct Band {
        int left, top, bottom;
    };
    Band band(int i) {
        auto origin = make<Point>(0, 0);
        Ref<Point> at = row(i)->localToGlobal(origin.get());
        int top = int(std::lround(at->y));
        return {int(std::lround(at->x)), top, top + int(std::lround(row(i)->get_height())) - 1};
    }
    // The leftmost pixel of the row's band that is clearly darker than the ground.
    int firstInk(int i) {
        Band b = band(i);
        for (int x = b.left + 1; x < b.left + 150; ++x)
            for (int y = b.top + 2; y < b.bottom - 1; ++y)
                if (pixelAt(uiTestStage(), x, y).r < 200) return x;
        return -1;
    }
};

TEST_F(TreePictureTest, ThreeLevelsWithTheSelectedRowHighlighted) {
    show();
    savePicture(uiTestStage(), "tree-three-levels");
    ASSERT_EQ(xml->get_length(), 5);
    Band d = band(3);
    EXPECT_TRUE(near(pixelAt(uiTestStage(), d.left + 180, (d.top + d.bottom) / 2), rgb(kSelected)));
    EXPECT_TRUE(near(pixelAt(uiTestStage(), d.left + 180, d.bottom), rgb(kLine)));
    EXPECT_TRUE(near(pixelAt(uiTestStage(), d.left + 180, d.bottom + 2), rgb(0xFFFFFF)));
    Band a = band(0);
    EXPECT_TRUE(near(pixelAt(uiTestStage(), a.left + 180, (a.top + a.bottom) / 2), rgb(0xFFFFFF)));
    // The list frame around the rows.
    EXPECT_TRUE(near(pixelAt(uiTestStage(), 10, 80), rgb(kLine)));
    // Each level 17 pixels further in: toggles of a and b, labels of e and c.
    int inkA = firstInk(0), inkB = firstInk(1), inkC = firstInk(2), inkE = firstInk(4);
    ASSERT_GT(inkA, 0);
    EXPECT_EQ(inkB - inkA, 17);
    EXPECT_EQ(inkC - inkE, 34);
    EXPECT_EQ(row(2)->contentGroup->get_x(), 34);
}

TEST_F(TreePictureTest, ADisabledTreeIsFaded) {
    show();
    tree->set_enabled(false);
    paintUiStage();
    savePicture(uiTestStage(), "tree-disabled");
    Band d = band(3);
    // The row's own skin and the list skin each fade.
    Rgb selected = pixelAt(uiTestStage(), d.left + 180, (d.top + d.bottom) / 2);
    EXPECT_GT(selected.r, 0x4F + 40);
    EXPECT_TRUE(near(pixelAt(uiTestStage(), 10, 80), rgb(0xEAEAEA), 2));
}
}  // namespace
