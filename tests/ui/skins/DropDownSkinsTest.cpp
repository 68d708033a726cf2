// The drop-down list and combo box skins under the vector theme, painted headless: the
// closed face, the face while hovered, the open drop-down (a light ring around white below
// the control) and the disabled control at half alpha.
#include "tests/ui/PictureSupport.h"
#include "tests/ui/components/DropDownTestSupport.h"
#include "ui/components/Button.h"
#include "ui/components/ComboBox.h"
#include "ui/components/DropDownList.h"
#include "ui/components/Group.h"
#include "ui/components/PopUpAnchor.h"
#include "ui/components/Scroller.h"
#include "ui/core/IViewport.h"
#include "ui/skins/vector/ComboBoxSkin.h"
#include "ui/skins/vector/DropDownListSkin.h"
#include "ui/text/Label.h"

using namespace dropdowntest;

namespace {

// Drives the drop-down list and combo box through closed, hovered, open and disabled, reading
// pixels and part values after each step. Controls sit at (20, 20) and measure 150 × 24, so their
// columns run from 20 to 169, row 32 is their middle and the drop-down starts at row 44. Each
// state test is one sequence in which a step starts from what the step before left behind. Opening
// and closing are followed by wait(300) before anything is measured. The last two tests use bare
// skins without a list or combo box behind them.
constexpr int kRing = 0xD4D4D4;

class DropDownSkinsTest : public DropDownTest {};

TEST_F(DropDownSkinsTest, DropDownListSkinStates) {
    auto list = place<DropDownList>(20, 20, 150, 24);
    list->set_dataProvider(fruitsAndCities().get());
    list->set_prompt("Select a city");
    auto* skin = list->get_skinObject().as<DropDownListSkin>();
    ASSERT_TRUE(skin);
    paintUiStage();
    savePicture(stage(), "drop-down-list-normal");
    EXPECT_TRUE(near(pixelAt(stage(), 20, 32), rgb(kRing)));
    EXPECT_EQ(skin->labelDisplay->get_text(), "Select a city");
    EXPECT_EQ(skin->labelDisplay->get_textColor(), 0x333333u);

    // (95, 32) is the centre of the control: 20 + 150 / 2 and 20 + 24 / 2.
    pointer(95, 32);
    paintUiStage();
    savePicture(stage(), "drop-down-list-over");
    EXPECT_TRUE(near(pixelAt(stage(), 20, 32), rgb(0x518CC6)));
    EXPECT_EQ(skin->labelDisplay->get_textColor(), 0xFFFFFFu);

    click(95, 32);
    wait(300);
    paintUiStage();
    savePicture(stage(), "drop-down-list-open");
    // The drop-down's shadow reaches up over the control: its border a few shades darker.
    EXPECT_TRUE(near(pixelAt(stage(), 20, 32), rgb(0x686868), 6));
    // Held down while open: the label stays white with the pointer elsewhere.
    pointer(350, 280);
    EXPECT_EQ(skin->labelDisplay->get_textColor(), 0xFFFFFFu);
    ASSERT_TRUE(skin->dropDown);
    double h = skin->dropDown->get_height();
    EXPECT_DOUBLE_EQ(skin->dropDown->get_width(), 150);
    EXPECT_GT(h, 20);
    // Halfway down the drop-down: 44 is the control's bottom edge (20 + 24). A height of 100 would
    // give row 94, well clear of the frame's rounded corners.
    int mid = int(44 + h / 2);
    EXPECT_TRUE(near(pixelAt(stage(), 20, mid), rgb(kRing)));
    EXPECT_TRUE(near(pixelAt(stage(), 169, mid), rgb(kRing)));
    EXPECT_TRUE(near(pixelAt(stage(), 21, mid), rgb(0xFFFFFF)));
    EXPECT_TRUE(near(pixelAt(stage(), 168, mid), rgb(0xFFFFFF)));

    // A click far outside the control closes the list. The pointer is then off the control too, so
    // the label goes back to its dark colour rather than to the hovered white.
    click(350, 280);
    wait(300);
    EXPECT_EQ(skin->labelDisplay->get_textColor(), 0x333333u);
    // Half alpha over white turns the 0xD4 ring into (212 + 255) / 2 = 233.5, hence the 0xEA
    // expected below.
    list->set_enabled(false);
    paintUiStage();
    savePicture(stage(), "drop-down-list-disabled");
    EXPECT_TRUE(near(pixelAt(stage(), 20, 32), rgb(0xEAEAEA), 6));
    EXPECT_DOUBLE_EQ(skin->get_alpha(), 0.5);
}

TEST_F(DropDownSkinsTest, ComboBoxSkinStates) {
    auto combo = place<ComboBox>(20, 20, 150, 24);
    combo->set_dataProvider(fruitsAndCities().get());
    combo->set_selectedIndex(1);
    auto* skin = combo->get_skinObject().as<ComboBoxSkin>();
    ASSERT_TRUE(skin);
    paintUiStage();
    savePicture(stage(), "combo-box-normal");
    EXPECT_TRUE(near(pixelAt(stage(), 169, 32), rgb(kRing)));
    // The input covers 0 to 131 while the button starts at 130, so the two share one pixel column
    // and no gap shows between them.
    EXPECT_DOUBLE_EQ(skin->textInput->get_width(), 131);
    EXPECT_DOUBLE_EQ(skin->openButton->get_x(), 130);
    EXPECT_DOUBLE_EQ(skin->textInput->get_x(), 0);
    EXPECT_DOUBLE_EQ(skin->textInput->get_y(), 0);
    EXPECT_DOUBLE_EQ(skin->textInput->get_height(), 24);

    // The button starts at stage column 150 (20 + 130), so this click lands on it and not on the
    // text input.
    click(160, 32);
    wait(300);
    paintUiStage();
    savePicture(stage(), "combo-box-open");
    double h = skin->dropDown->get_height();
    int mid = int(44 + h / 2);
    EXPECT_TRUE(near(pixelAt(stage(), 20, mid), rgb(kRing)));
    EXPECT_TRUE(near(pixelAt(stage(), 21, mid), rgb(0xFFFFFF)));

    click(350, 280);
    wait(300);
    combo->set_enabled(false);
    paintUiStage();
    savePicture(stage(), "combo-box-disabled");
    EXPECT_TRUE(near(pixelAt(stage(), 169, 32), rgb(0xEAEAEA), 6));
    EXPECT_DOUBLE_EQ(skin->get_alpha(), 0.5);
}

TEST_F(DropDownSkinsTest, TheDropDownIsBuiltAtTheFirstOpenOnlyEvenWithoutAHost) {
    auto skin = make<DropDownListSkin>();
    skin->set_width(120);
    skin->set_height(22);
    sm->addElement(skin.get());
    settleLayout();
    EXPECT_TRUE(skin->openButton);
    EXPECT_TRUE(skin->labelDisplay);
    skin->set_currentState("normal");
    settleLayout();
    // Reaching "normal" builds the button and the label but must not build the pop-up; both
    // pointers stay null until the first "open".
    EXPECT_EQ(skin->popUp, nullptr);
    EXPECT_EQ(skin->dropDown, nullptr);

    // The name is set before the first open because the drop-down is built then. A skin name that
    // matches nothing must not keep it from opening.
    skin->scrollerSkinName = Dynamic("no.such.Skin");
    skin->set_currentState("open");
    wait(300);
    ASSERT_TRUE(skin->popUp);
    ASSERT_TRUE(skin->dropDown);
    EXPECT_EQ(skin->dropDown->get_parent(), sm.get());
    EXPECT_EQ(skin->scroller->get_viewport(), dynamic_cast<IViewport*>(skin->dataGroup.get()));
    // The order of the children is the paint order: the background has to come before the
    // scroller, or it would cover the rows.
    EXPECT_EQ(skin->dropDown->getElementAt(1).object(), skin->backgroud.get());
    EXPECT_EQ(skin->dropDown->getElementAt(2).object(), skin->scroller.get());
    // Holding a reference keeps the first anchor alive, so the comparison after reopening cannot
    // match a new object that happens to reuse its address.
    Ref<PopUpAnchor> anchor = skin->popUp;
    EXPECT_EQ(anchor->get_popUpPosition(), "below");

    skin->set_currentState("disabled");
    settleLayout();
    EXPECT_EQ(skin->dropDown->get_parent(), sm.get()) << "disabled leaves it open";
    skin->set_currentState("normal");
    wait(300);
    EXPECT_EQ(skin->dropDown->get_parent(), nullptr);
    skin->set_currentState("open");
    settleLayout();
    EXPECT_EQ(skin->popUp, anchor) << "built once";
}

TEST_F(DropDownSkinsTest, TheFrameOfADropDownWithoutSizeOrCornerIsSafe) {
    auto skin = make<ComboBoxSkin>();
    // Calling createPopUp directly skips the state change and the layout that would normally come
    // first.
    skin->createPopUp();  // before any layout: no size yet
    ASSERT_TRUE(skin->dropDown);
    VectorSkin::set_cornerRadius(0);
    skin->dropDown->set_width(60);
    skin->dropDown->set_height(30);
    // The frame is redrawn by hand after the radius and the size are set, so that it is drawn from
    // both new values.
    skin->onResize(nullptr);
    // The group puts the drop-down's corner at stage (10, 200): that pixel is the ring, and (11,
    // 201) is the first one inside it.
    auto host = make<Group>();
    host->set_x(10);
    host->set_y(200);
    sm->addElement(host.get());
    host->addElement(skin->dropDown.get());
    paintUiStage();
    savePicture(stage(), "combo-box-square-frame");
    // Square corners: the ring reaches the very corner pixel.
    EXPECT_TRUE(near(pixelAt(stage(), 10, 200), rgb(kRing)));
    EXPECT_TRUE(near(pixelAt(stage(), 11, 201), rgb(0xFFFFFF)));
}

}  // namespace
