// The list as the application's theme dresses it, drawn headless over white: the frame,
// the selected and the hovered rows, the clipped last row, and the disabled look.
#include <gtest/gtest.h>
#include "kit/geom/Point.h"
#include "tests/ui/PictureSupport.h"
#include "tests/ui/UiTestStage.h"
#include "ui/collections/ArrayCollection.h"
#include "ui/components/DataGroup.h"
#include "ui/components/List.h"
#include "ui/components/supportClasses/ItemRenderer.h"
#include "ui/core/Injector.h"
#include "ui/managers/AppContainer.h"
#include "ui/skins/vector/ItemRendererSkin.h"
#include "ui/skins/vector/ListSkin.h"
#include "ui/text/Label.h"

namespace {
constexpr int kWhite = 0xFFFFFF;
constexpr int kBlue = 0x4F83C4;
// Shared by the list's border and by the line along the bottom of a selected or hovered row.
constexpr int kFrame = 0xD4D4D4;

class ListPictureTest : public ::testing::Test {
protected:
    Ref<AppContainer> app;
    Ref<List> list;

    void SetUp() override {
        clearUiTestStage();
        // Cleared before the container is made, so that class mappings left by an earlier test
        // cannot decide how this list is dressed.
        Injector::_ajc_mapClassDic = nullptr;
        app = make<AppContainer>();
        uiTestStage()->addChild(app.get());
        auto source = make<Array>();
        for (int i = 0; i < 20; ++i) source->push(Dynamic("Item " + std::to_string(i)));
        list = make<List>();
        list->set_dataProvider(make<ArrayCollection>(source).get());
        list->set_width(200);
        list->set_height(150);
        list->set_selectedIndex(3);
        app->addElement(list.get());
        // The tests look up rows at once, so the first layout and paint have to happen here.
        paintUiStage();
    }
    void TearDown() override {
        list = nullptr;
        app = nullptr;
        clearUiTestStage();
    }
    static Rgb at(int x, int y) { return pixelAt(uiTestStage(), x, y); }
    // Null when the element is not an ItemRenderer. The helpers below use the result unchecked, so
    // ask them only for rows that exist.
    ItemRenderer* row(int i) { return dynamic_cast<ItemRenderer*>(list->dataGroup->getElementAt(i).object()); }
    // A row's top on the stage.
    int rowTop(int i) { return int(row(i)->localToGlobal(make<Point>(0, 0).get())->y); }
    int rowHeight(int i) { return int(row(i)->get_height()); }
    Label* label(int i) { return row(i)->get_skinObject().as<ItemRendererSkin>()->labelDisplay.get(); }
};
}  // namespace

TEST_F(ListPictureTest, TheFrameTheSelectedAndTheHoveredRowsAndTheClippedLastRow) {
    ASSERT_NE(list->get_skinObject().as<ListSkin>(), nullptr);
    ASSERT_NE(row(0), nullptr);
    ASSERT_NE(row(0)->get_skinObject().as<ItemRendererSkin>(), nullptr);
    const int h = rowHeight(0);
    EXPECT_GE(h, 21);
    // The pointer over row 5.
    uiTestStage()->queueMouseMove(100, rowTop(5) + h / 2);
    // The queued move has to be delivered before the paint, or row 5 would be drawn without its
    // hovered look.
    uiTestStage()->processInput();
    paintUiStage();
    savePicture(uiTestStage(), "list-selected-and-hovered");

    // The list is 200 × 150 at the stage's corner, so its outermost pixels are 0 and 199 across, 0
    // and 149 down.
    EXPECT_TRUE(near(at(0, 75), rgb(kFrame)));
    EXPECT_TRUE(near(at(199, 75), rgb(kFrame)));
    EXPECT_TRUE(near(at(100, 0), rgb(kFrame)));
    EXPECT_TRUE(near(at(100, 149), rgb(kFrame)));
    for (int i = 0; i * h < 148; ++i) {
        SCOPED_TRACE(i);
        const int top = rowTop(i);
        const int middle = top + h / 2;
        // A row whose middle lies on or under the bottom frame line has no visible pixel to read
        // there.
        if (middle >= 149) break;
        EXPECT_EQ(rowHeight(i), h);
        // Row 3 is selected and row 5 hovered, and both get the same blue fill and white text.
        if (i == 3 || i == 5) {
            EXPECT_TRUE(near(at(2, middle), rgb(kBlue)));
            // The row's own bottom line can be read only if it lies above the list's frame line at
            // 149.
            if (top + h - 1 < 149) {
                EXPECT_TRUE(near(at(2, top + h - 1), rgb(kFrame)));
            }
            EXPECT_EQ(label(i)->get_textColor(), 0xFFFFFFu);
        } else {
            EXPECT_TRUE(near(at(2, middle), rgb(kWhite)));
            EXPECT_EQ(label(i)->get_textColor(), 0x333333u);
        }
    }
    // The row cut by the bottom edge stays inside the frame: the frame line is whole under
    // it and nothing shows below the list.
    const int cut = 148 / h;
    // Together these make sure that the row starts inside the list and runs past its bottom edge.
    // With rows of 22 pixels starting at y = 1, cut is 148 / 22 = 6, its top is 133 and its end
    // 155. The row's own bottom line then lies at 149 or lower, so pixel 148 must show the blue
    // fill.
    ASSERT_LT(rowTop(cut), 149);
    ASSERT_GT(rowTop(cut) + h, 149);
    // Selecting the cut row turns it blue, so that any spill over the frame or the white below
    // would show.
    list->setSelectedIndex(cut, false);
    paintUiStage();
    savePicture(uiTestStage(), "list-clipped-last-row-selected");
    EXPECT_TRUE(near(at(2, 148), rgb(kBlue)));
    EXPECT_TRUE(near(at(2, 149), rgb(kFrame)));
    EXPECT_TRUE(near(at(100, 149), rgb(kFrame)));
    EXPECT_TRUE(near(at(2, 150), rgb(kWhite)));
    EXPECT_TRUE(near(at(2, 152), rgb(kWhite)));
}

TEST_F(ListPictureTest, ADisabledListIsHalfTransparent) {
    list->set_enabled(false);
    paintUiStage();
    savePicture(uiTestStage(), "list-disabled");
    EXPECT_EQ(list->get_skinObject().as<ListSkin>()->get_alpha(), 0.5);
    // Half of the frame colour over white: (0xD4 + 0xFF) / 2 = 233.5, rounded to 0xEA.
    EXPECT_TRUE(near(at(0, 75), rgb(0xEAEAEA)));
    // The selected row still shows, faded.
    const int middle = rowTop(3) + rowHeight(3) / 2;
    Rgb blue = at(2, middle);
    // The same blend of 0x4F83C4: (79 + 255) / 2 = 167 is 0xA7, (131 + 255) / 2 = 193 is 0xC1, and
    // 225.5 falls to 0xE1. The tolerance of 3 takes up rounding.
    EXPECT_TRUE(near(blue, rgb(0xA7C1E1), 3)) << blue.r << "," << blue.g << "," << blue.b;
}
