// One picture of every control under the vector theme: a 1280 x 960 stage under an
// application container, each control in its main state, hover and press looks held by
// button subclasses that report a fixed skin state.
#include <gtest/gtest.h>
#include "compat/FastXML.h"
#include "kit/utils/KitClock.h"
#include "runtime/ClassBuilder.h"
#include "compat/FastXMLList.h"
#include "tests/ui/PictureSupport.h"
#include "tests/ui/UiTestStage.h"
#include "tests/ui/components/StepperTestSkins.h"
#include "ui/collections/ArrayCollection.h"
#include "ui/collections/XMLCollection.h"
#include "ui/components/Alert.h"
#include "ui/components/Button.h"
#include "ui/components/CheckBox.h"
#include "ui/components/ComboBox.h"
#include "ui/components/DropDownList.h"
#include "ui/components/Group.h"
#include "ui/components/HScrollBar.h"
#include "ui/components/HSlider.h"
#include "ui/components/IconButton.h"
#include "ui/components/List.h"
#include "ui/components/NumericStepper.h"
#include "ui/components/PageNavigator.h"
#include "ui/components/Panel.h"
#include "ui/components/PopUpAnchor.h"
#include "ui/components/ProgressBar.h"
#include "ui/components/RadioButton.h"
#include "ui/components/Rect.h"
#include "ui/components/RectangularDropShadow.h"
#include "ui/components/Scroller.h"
#include "ui/components/Spinner.h"
#include "ui/components/TabBar.h"
#include "ui/components/TabBarButton.h"
#include "ui/components/TabNavigator.h"
#include "ui/components/TextArea.h"
#include "ui/components/TextInput.h"
#include "ui/components/TitleWindow.h"
#include "ui/components/ToggleButton.h"
#include "ui/components/Tree.h"
#include "ui/components/VScrollBar.h"
#include "ui/components/VSlider.h"
#include "ui/components/supportClasses/ItemRenderer.h"
#include "ui/components/supportClasses/TreeItemRenderer.h"
#include "ui/layouts/VerticalLayout.h"
#include "ui/managers/AppContainer.h"

namespace {

// A push button held in one look.
class HeldButton : public Button {
    RT_CLASS(HeldButton)
public:
    // A plain field: writing it does not ask for a new skin state, so each look is set before the
    // frame loop runs.
    String held = "up";
    // Replaces whatever state the button would work out for itself, so the look does not depend on
    // mouse events.
    String getCurrentSkinState() override { return held; }
    // Answers with the class of Button, not HeldButton, so that a lookup by this key gives what a
    // plain Button gets.
    Dynamic get_hostComponentKey() override { return Dynamic(Button::staticClass()); }
};

// Holds an application container as large as the stage. Controls are placed in it by absolute
// coordinates, which are then also the stage coordinates that the pixel checks read.
class GalleryPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The stage is shared between tests, so it is emptied before it is sized and again in
        // TearDown.
        clearUiTestStage();
        uiTestStage()->resize(1280, 960);
        app = make<AppContainer>();
        app->set_width(1280);
        app->set_height(960);
        uiTestStage()->addChild(app.get());
    }
    void TearDown() override { clearUiTestStage(); }

    // Places a control at a fixed position and hands back the same reference, with its own type,
    // for further settings. Where controls overlap, the order of the calls counts: one put later
    // is painted above an earlier one.
    template <class T>
    Ref<T> put(Ref<T> c, double x, double y, double w = NAN, double h = NAN) {
        c->set_x(x);
        c->set_y(y);
        // NAN stands for a size not given: the setter is then not called and the control keeps its
        // own measure, as the check box and the radio button do. A size of 0 would be set.
        if (!std::isnan(w)) c->set_width(w);
        if (!std::isnan(h)) c->set_height(h);
        app->addElement(c.get());
        return c;
    }
    // Labels count from 1 while selected indices count from 0, so index 1 of such a list is the
    // entry that ends in 2.
    static Ref<ArrayCollection> items(int n) {
        auto a = make<Array>();
        for (int i = 0; i < n; ++i) a->push(Dynamic("项目 " + std::to_string(i + 1)));
        return make<ArrayCollection>(a);
    }
    // The rectangle has no fixed size but takes 100 percent both ways, so the colour fills
    // whatever area the navigator gives the page.
    static Ref<Group> page(int colour) {
        auto g = make<Group>();
        auto r = make<Rect>();
        r->set_percentWidth(100);
        r->set_percentHeight(100);
        r->set_fillColor(colour);
        g->addElement(r.get());
        return g;
    }
    Ref<AppContainer> app;
};

}  // namespace

RT_REGISTER_CLASS(HeldButton, "test.gallery.HeldButton", Button) {}

// Builds all five rows, then runs the frames, paints, saves, and only then reads pixels. The
// sample points at the end are worked out from the coordinates given here, so moving or resizing a
// checked control means moving its samples too.
TEST_F(GalleryPictureTest, EveryControlUnderTheVectorTheme) {
    // Row 1: buttons in their three looks, toggles, small controls, shapes.
    const char* looks[] = {"up", "over", "down"};
    for (int i = 0; i < 3; ++i) {
        auto b = put(make<HeldButton>(), 20 + i * 100, 20, 80, 24);
        b->held = looks[i];
        b->set_label(looks[i]);
    }
    auto check = put(make<CheckBox>(), 320, 22);
    check->set_label("复选");
    check->set_selected(true);
    auto radio = put(make<RadioButton>(), 400, 22);
    radio->set_label("单选");
    radio->set_selected(true);
    auto toggle = put(make<ToggleButton>(), 480, 20, 80, 24);
    toggle->set_label("开关");
    toggle->set_selected(true);
    auto icon = put(make<IconButton>(), 580, 20, 24, 24);
    // The icon button, the spinner and the stepper are handed a test skin class directly; no other
    // control here names a skin.
    icon->set_skinName(Dynamic(IconButtonTestSkin::staticClass()));
    auto spinner = put(make<Spinner>(), 620, 20, 20, 24);
    spinner->set_skinName(Dynamic(SpinnerTestSkin::staticClass()));
    auto stepper = put(make<NumericStepper>(), 660, 20, 80, 24);
    stepper->set_skinName(Dynamic(StepperTestSkin::staticClass()));
    stepper->set_value(5);
    // The grey box spans x 760 to 880 and the box put after it x 770 to 870, which leaves a grey
    // margin of 10 around it. The inner box is given no fill colour, so the check at (820, 45)
    // also pins white as the default.
    auto backdrop = put(make<Rect>(), 760, 10, 120, 70);
    backdrop->set_fillColor(0x808080);
    put(make<Rect>(), 770, 20, 100, 50);
    auto progress = put(make<ProgressBar>(), 900, 20, 200, 24);
    // Without a slide the bar need not travel to its value, so the pixel checks do not hang on how
    // far an animation has come.
    progress->set_slideDuration(0);
    progress->set_value(50);

    // Row 2: text, drop-downs, bars.
    auto input = put(make<TextInput>(), 20, 100, 160, 22);
    input->set_text("文本输入");
    auto area = put(make<TextArea>(), 200, 100, 200, 80);
    area->set_text("多行文本\n第二行\n第三行\n第四行\n第五行\n第六行");
    auto combo = put(make<ComboBox>(), 420, 100, 140, 24);
    combo->set_dataProvider(items(5).get());
    combo->set_selectedIndex(0);
    auto drop = put(make<DropDownList>(), 580, 100, 140, 24);
    drop->set_dataProvider(items(5).get());
    drop->set_selectedIndex(1);
    auto hbar = put(make<HScrollBar>(), 740, 100, 200, 15);
    // The range comes before the value, so that 30 is set against a maximum of 100 and not against
    // the default one.
    hbar->set_maximum(100);
    hbar->set_pageSize(20);
    hbar->set_value(30);
    auto vbar = put(make<VScrollBar>(), 960, 100, 15, 150);
    vbar->set_maximum(100);
    vbar->set_pageSize(20);
    vbar->set_value(30);

    auto hslider = put(make<HSlider>(), 740, 140, 200, 11);
    hslider->set_maximum(100);
    hslider->set_value(40);
    auto vslider = put(make<VSlider>(), 1000, 100, 11, 150);
    vslider->set_maximum(100);
    vslider->set_value(70);

    // Row 3: lists, tree, tabs, pages.
    auto list = put(make<List>(), 20, 260, 200, 150);
    list->set_dataProvider(items(20).get());
    list->set_selectedIndex(2);
    auto tree = put(make<Tree>(), 240, 260, 200, 150);
    // The label is read from the name attribute of each node. The first node has two children and
    // the second has none, so the tree holds both a branch and a leaf at its top level.
    tree->set_labelField("@name");
    tree->set_dataProvider(make<XMLCollection>(FastXML::parse(
        "<root><node name=\"甲\"><node name=\"甲一\"/><node name=\"甲二\"/></node><node name=\"乙\"/></root>")).get());
    auto tabs = put(make<TabBar>(), 460, 260, 240, 25);
    tabs->set_dataProvider(items(3).get());
    tabs->set_selectedIndex(0);
    auto nav = put(make<TabNavigator>(), 460, 300, 300, 150);
    nav->addElement(page(0xFFFFFF).get());
    nav->addElement(page(0xEEEEFF).get());
    auto pages = put(make<PageNavigator>(), 780, 260, 300, 200);
    auto content = make<Group>();
    content->set_layout(make<VerticalLayout>().get());
    // Five boxes of 160 make 800 or more in height against a navigator of 200, so the content does
    // not fit at once. The colours alternate to show where one box ends and the next begins.
    for (int i = 0; i < 5; ++i) {
        auto r = make<Rect>();
        r->set_width(280);
        r->set_height(160);
        r->set_fillColor(i % 2 ? 0x3366CC : 0x6699FF);
        content->addElement(r.get());
    }
    pages->set_viewport(content.get());

    // Row 4: windows, single rows, a scroller.
    auto panel = put(make<Panel>(), 20, 500, 250, 150);
    panel->set_title("面板");
    auto window = put(make<TitleWindow>(), 300, 500, 250, 150);
    window->set_title("窗口");
    auto alert = put(make<Alert>(), 580, 500, 250, 150);
    alert->set_title("提示");
    alert->set_contentText("一条消息");
    alert->set_firstButtonLabel("确定");
    auto row = put(make<ItemRenderer>(), 860, 500, 150, 22);
    row->set_label("条目");
    auto treeRow = put(make<TreeItemRenderer>(), 860, 530, 150, 22);
    treeRow->set_label("树条目");
    auto tab = put(make<TabBarButton>(), 860, 560, 80, 25);
    tab->set_label("标签");
    auto scroller = put(make<Scroller>(), 1040, 500, 150, 150);
    // At 400 by 400 the content is larger than the 150 by 150 scroller both ways.
    auto big = make<Group>();
    auto bigRect = make<Rect>();
    bigRect->set_width(400);
    bigRect->set_height(400);
    bigRect->set_fillColor(0x99CC99);
    big->addElement(bigRect.get());
    scroller->set_viewport(big.get());

    // Row 5: a shadow under a box, an anchor with its pop-up.
    // A shadow paints once a parameter is set, as every skin that carries one does.
    auto shadow = put(make<RectangularDropShadow>(), 20, 720, 200, 100);
    shadow->set_angle(90);
    // Same bounds as the shadow and painted above it, so only what falls outside the box remains
    // to be seen.
    put(make<Rect>(), 20, 720, 200, 100);
    auto anchor = put(make<PopUpAnchor>(), 300, 720, 120, 20);
    // Not placed with put: the anchor is what brings it to the stage, which the last check relies
    // on.
    auto popUp = make<Rect>();
    popUp->set_width(120);
    popUp->set_height(60);
    popUp->set_fillColor(0xFFCC66);
    anchor->set_popUp(popUp.get());
    anchor->set_displayPopUp(true);

    // Sixty steps of 20 move the clock by 1200 in all, so layout passes and timed changes can
    // settle before the single paint. The clock moves first, so that each frame sees the new time.
    for (int i = 0; i < 60; ++i) {
        KitClock::advance(20);
        uiTestStage()->frame();
    }
    paintUiStage();
    Stage* s = uiTestStage();
    // Saved ahead of the checks, so the picture is there to look at when one of them fails.
    savePicture(s, "gallery");

    // Buttons up, over, down: the top and bottom lines of each look.
    const int top[] = {0xD4D4D4, 0x518CC6, 0x686868}, bottom[] = {0xBCBCBC, 0x2A65A0, 0x656565};
    for (int i = 0; i < 3; ++i) {
        // The x is the middle of each button: 60, 160 and 260. A button starts at y 20 and is 24
        // high, so y 20 is its first line and y 43 its last.
        EXPECT_TRUE(near(pixelAt(s, 20 + i * 100 + 40, 20), rgb(top[i]))) << looks[i];
        EXPECT_TRUE(near(pixelAt(s, 20 + i * 100 + 40, 43), rgb(bottom[i]))) << looks[i];
    }
    // The rectangle on its grey backdrop; the progress bar at 50 of 100.
    EXPECT_TRUE(near(pixelAt(s, 820, 45), rgb(0xFFFFFF)));
    EXPECT_TRUE(near(pixelAt(s, 765, 45), rgb(0x808080)));
    // The bar runs from x 900 to 1100 and half of it is filled, so the fill ends near x 1000: 950
    // lies in the filled half and 1050 in the empty one. The samples at y 25 hit the body, those
    // at y 20 the top line.
    EXPECT_TRUE(near(pixelAt(s, 950, 25), rgb(0x589ADB)));
    EXPECT_TRUE(near(pixelAt(s, 1050, 25), rgb(0xDDDBDB)));
    EXPECT_TRUE(near(pixelAt(s, 1050, 20), rgb(0xBCBCBC)));
    EXPECT_TRUE(near(pixelAt(s, 950, 20), rgb(0x457CB2)));
    // The windows' shadows lie around them only: inside, near each corner, the title bar and
    // the white body show as drawn.
    for (int x0 : {20, 300, 580}) {
        // Each window is 250 wide and starts at y 500, so these two points lie in its top strip,
        // 10 from the left edge and 28 from the right.
        EXPECT_TRUE(near(pixelAt(s, x0 + 10, 510), rgb(0xEFF3F3), 6)) << "title bar at " << x0;
        EXPECT_TRUE(near(pixelAt(s, x0 + 222, 510), rgb(0xEFF3F3), 6)) << "title bar at " << x0;
        // The windows end at y 650, so both points are 10 above the bottom edge and 10 from a
        // side. The tolerance of 0 lets no trace of shadow pass on the white body.
        EXPECT_TRUE(near(pixelAt(s, x0 + 10, 640), rgb(0xFFFFFF), 0)) << "body at " << x0;
        EXPECT_TRUE(near(pixelAt(s, x0 + 240, 640), rgb(0xFFFFFF), 0)) << "body at " << x0;
    }
    // The anchor's pop-up is shown.
    EXPECT_TRUE(popUp->get_stage() != nullptr);
}
