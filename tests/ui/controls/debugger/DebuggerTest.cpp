// The debugger as a user meets it: keys and the pointer on an 800 x 600 stage under an
// application container, its window, picking, the highlight and the tree.
#include <gtest/gtest.h>
#include "compat/FastXML.h"
#include "compat/FastXMLList.h"
#include "kit/display/KeyboardEvent.h"
#include "kit/display/TextField.h"
#include "runtime/Bind.h"
#include "ui/PictureSupport.h"
#include "ui/UiTestStage.h"
#include "ui/collections/XMLCollection.h"
#include "ui/components/Button.h"
#include "ui/components/Group.h"
#include "ui/components/RadioButton.h"
#include "ui/components/RadioButtonGroup.h"
#include "ui/components/Rect.h"
#include "ui/components/Scroller.h"
#include "ui/components/TextInput.h"
#include "ui/components/TitleWindow.h"
#include "ui/components/ToggleButton.h"
#include "ui/components/Tree.h"
#include "ui/controls/debugger/Debugger.h"
#include "ui/events/TreeEvent.h"
#include "ui/layouts/BasicLayout.h"
#include "ui/layouts/HorizontalLayout.h"
#include "ui/layouts/VerticalLayout.h"
#include "ui/managers/AppContainer.h"
#include "ui/managers/PopUpManager.h"
#include "ui/text/Label.h"

namespace {

const int F2 = 113, F3 = 114, F5 = 116, F6 = 117, F11 = 122, F12 = 123;

class DebuggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearUiTestStage();
        stage = uiTestStage();
        stage->resize(800, 600);
        app = make<AppContainer>();
        stage->addChild(app.get());
        container = make<Group>();
        container->set_name("container");
        app->addElement(container.get());
        button = make<Button>();
        button->set_label("按钮");
        button->set_x(300);
        button->set_y(300);
        container->addElement(button.get());
        input = make<TextInput>();
        input->set_x(300);
        input->set_y(400);
        container->addElement(input.get());
        box = make<Rect>();
        box->set_name("box");
        box->set_fillColor(0x0000FF);
        box->set_x(30);
        box->set_y(40);
        box->set_width(100);
        box->set_height(50);
        container->addElement(box.get());
        settleLayout();
        d = Debugger::get_instance();
        d->addEventListener(TreeEvent::ITEM_OPEN, closure([this](const DynArgs& a) {
            announced.push_back(a[0].as<TreeEvent>()->item.asObject());
            return Dynamic();
        }));
    }
    void TearDown() override { clearUiTestStage(); }

    void key(int code) {
        stage->queueKeyDown(code);
        stage->frame();
        settleLayout();
    }
    void move(double x, double y) {
        stage->queueMouseMove(x, y);
        stage->frame();
        settleLayout();
    }
    void press(double x, double y) {
        stage->queueMouseDown(x, y);
        stage->queueMouseUp(x, y);
        stage->frame();
        settleLayout();
    }
    bool shown() { return d->get_parent() == stage; }
    bool stageListens(const char* type) { return stage->hasEventListener(type); }
    std::vector<String> topRows() {
        std::vector<String> out;
        Ref<FastXML> src = d->infoDp->get_source();
        if (!src) return out;
        Ref<FastXMLList> kids = src->getChildren("*");
        for (int i = 0; i < kids->length(); ++i) out.push_back(d->labelFunc(Dynamic(kids->get(i))));
        return out;
    }

    Stage* stage = nullptr;
    Ref<AppContainer> app;
    Ref<Group> container;
    Ref<Button> button;
    Ref<TextInput> input;
    Ref<Rect> box;
    Debugger* d = nullptr;
    std::vector<Object*> announced;
};

}  // namespace

TEST_F(DebuggerTest, F11ShowsAndClosesAndOtherKeysWaitForTheirState) {
    move(700, 500);  // an empty spot
    for (int k : {F5, F2, F3, F6, F12}) key(k);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(d->hasInitialized);

    key(F11);
    ASSERT_TRUE(shown());
    EXPECT_EQ(stage->getChildIndex(d), stage->get_numChildren() - 1);
    EXPECT_EQ(d->get_width(), 800);
    EXPECT_EQ(d->get_height(), 600);
    EXPECT_EQ(d->window->get_x(), 450);
    EXPECT_EQ(d->window->get_y(), 0);
    EXPECT_EQ(d->window->get_width(), 350);
    // Over nothing but the application's own background: no target below the container's parts.
    EXPECT_EQ(d->get_currentTarget() == box.get(), false);
    for (const char* t : {"added", "resize", "fullScreen", "mouseMove", "mouseDown"}) EXPECT_TRUE(stageListens(t)) << t;
    EXPECT_FALSE(stageListens("mouseOver"));

    // Without a target only F5 acts.
    d->set_currentTarget(nullptr);
    for (int k : {F2, F3, F6, F12}) key(k);
    EXPECT_TRUE(d->selectBtn->get_selected());
    EXPECT_FALSE(d->infoDp->get_source());
    key(F5);
    EXPECT_FALSE(d->window->get_isPopUp());
    key(F5);
    EXPECT_TRUE(d->window->get_isPopUp());

    Ref<TitleWindow> window = d->window;
    key(F11);
    EXPECT_FALSE(shown());
    EXPECT_EQ(d->get_currentTarget(), nullptr);
    EXPECT_FALSE(d->infoDp->get_source());
    EXPECT_TRUE(d->selectBtn->get_selected());
    for (const char* t : {"added", "resize", "fullScreen", "mouseMove", "mouseOver", "mouseOut", "mouseDown"})
        EXPECT_FALSE(stageListens(t)) << t;

    key(F11);
    EXPECT_TRUE(shown());
    EXPECT_EQ(d->window, window);
    EXPECT_EQ(d->window->get_numElements(), 1);  // built once
}

TEST_F(DebuggerTest, TheWindowIsBuiltAsDescribed) {
    key(F11);
    TitleWindow* w = d->window.get();
    EXPECT_EQ(w->get_title(), "显示列表");
    EXPECT_TRUE(w->get_isPopUp());
    EXPECT_NE(dynamic_cast<BasicLayout*>(w->get_layout()), nullptr);
    auto* scroller = dynamic_cast<Scroller*>(w->getElementAt(0).get());
    ASSERT_NE(scroller, nullptr);
    EXPECT_EQ(scroller->get_percentWidth(), 100);
    EXPECT_EQ(scroller->get_percentHeight(), 100);
    auto* content = dynamic_cast<Group*>(scroller->get_viewport());
    ASSERT_NE(content, nullptr);
    EXPECT_NE(dynamic_cast<VerticalLayout*>(content->get_layout()), nullptr);
    EXPECT_EQ(content->get_percentWidth(), 100);
    ASSERT_EQ(content->get_numElements(), 5);
    EXPECT_EQ(content->getElementAt(0).get(), static_cast<IVisualElement*>(d->targetLabel.get()));
    EXPECT_EQ(content->getElementAt(1).get(), static_cast<IVisualElement*>(d->rectLabel.get()));
    EXPECT_EQ(content->getElementAt(2).get(), static_cast<IVisualElement*>(d->selectBtn.get()));
    EXPECT_EQ(content->getElementAt(4).get(), static_cast<IVisualElement*>(d->infoTree.get()));
    EXPECT_EQ(d->targetLabel->get_maxDisplayedLines(), 10);
    EXPECT_EQ(d->targetLabel->get_percentWidth(), 100);
    EXPECT_TRUE(d->targetLabel->get_selectable());
    EXPECT_EQ(d->selectBtn->get_label(), "开启选择");
    EXPECT_TRUE(d->selectBtn->get_selected());
    auto* row = dynamic_cast<Group*>(content->getElementAt(3).get());
    ASSERT_NE(row, nullptr);
    EXPECT_NE(dynamic_cast<HorizontalLayout*>(row->get_layout()), nullptr);
    ASSERT_EQ(row->get_numElements(), 3);
    EXPECT_EQ(dynamic_cast<Label*>(row->getElementAt(0).get())->get_text(), "模式:");
    auto* byList = dynamic_cast<RadioButton*>(row->getElementAt(1).get());
    auto* byEvents = dynamic_cast<RadioButton*>(row->getElementAt(2).get());
    ASSERT_TRUE(byList && byEvents);
    EXPECT_EQ(byList->get_label(), "显示列表");
    EXPECT_TRUE(byList->get_selected());
    EXPECT_EQ(byEvents->get_label(), "鼠标事件");
    EXPECT_EQ(byList->get_group(), d->selectMode.get());
    EXPECT_EQ(byEvents->get_group(), d->selectMode.get());
    EXPECT_EQ(d->infoTree->get_percentWidth(), 100);
    EXPECT_EQ(d->infoTree->get_percentHeight(), 100);
    EXPECT_EQ(d->infoTree->get_minHeight(), 200);
    EXPECT_EQ(d->infoTree->get_dataProvider(), static_cast<ICollection*>(d->infoDp.get()));
    EXPECT_TRUE(d->infoTree->get_doubleClickEnabled());
    // The window has been created: its title bar takes double clicks.
    auto* area = dynamic_cast<InteractiveObject*>(w->moveArea.get());
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->get_doubleClickEnabled());
}

TEST_F(DebuggerTest, F5AndATitleBarDoubleClickMaximiseAndRestore) {
    key(F11);
    auto* area = dynamic_cast<DisplayObject*>(d->window->moveArea.get());
    ASSERT_NE(area, nullptr);
    auto geometry = [&] {
        return std::vector<double>{d->window->get_x(), d->window->get_y(), d->window->get_width(),
                                   d->window->get_height()};
    };
    std::vector<double> floating = geometry();
    key(F5);
    EXPECT_EQ(geometry(), (std::vector<double>{0, 0, 800, 600}));
    key(F5);
    EXPECT_EQ(geometry(), floating);

    // A double click on the title bar, through the stage.
    Ref<Point> p = area->localToGlobal(make<Point>(40, 5).get());
    press(p->x, p->y);
    press(p->x, p->y);
    EXPECT_EQ(geometry(), (std::vector<double>{0, 0, 800, 600}));

    // A maximised window follows the stage; a floating one only takes its height as limit.
    stage->resize(1000, 700);
    stage->frame();
    settleLayout();
    EXPECT_EQ(geometry(), (std::vector<double>{0, 0, 1000, 700}));
    key(F5);
    EXPECT_EQ(d->window->get_width(), floating[2]);
    stage->resize(900, 650);
    stage->frame();
    settleLayout();
    EXPECT_EQ(d->window->get_width(), floating[2]);
    EXPECT_EQ(d->window->get_maxHeight(), 650);

    // Close and show: floating, back against the right edge.
    d->window->set_x(10);
    key(F11);
    key(F11);
    EXPECT_TRUE(d->window->get_isPopUp());
    EXPECT_EQ(d->window->get_x(), 900 - d->window->get_width());
}

TEST_F(DebuggerTest, ThePointerPicksTheObjectUnderItAndTheHighlightShowsIt) {
    move(80, 65);
    key(F11);
    EXPECT_EQ(d->get_currentTarget(), box.get());
    paintUiStage();
    savePicture(stage, "debugger-highlight");
    EXPECT_TRUE(near(pixelAt(stage, 10, 10), rgb(0xCCCCCC)));
    EXPECT_TRUE(near(pixelAt(stage, 80, 65), rgb(0x0000FF)));
    for (auto [x, y] : {std::pair{30, 65}, {80, 40}, {130, 65}})
        EXPECT_TRUE(near(pixelAt(stage, x, y), rgb(0xFF0000))) << x << "," << y;
    EXPECT_EQ(d->targetLabel->get_text(), "对象:Rect#box : [org.zavevuzo.kivUI.components::Rect]");
    EXPECT_EQ(d->rectLabel->get_text(), "区域:[30,40,100,50]");

    // Three moves in one frame: one pick, naming the last object.
    announced.clear();
    stage->queueMouseMove(80, 60);
    stage->queueMouseMove(310, 310);
    stage->queueMouseMove(305, 405);
    stage->frame();
    settleLayout();
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], d->get_currentTarget());
    EXPECT_TRUE(input->contains(d->get_currentTarget()));

    // Onto the window: no target.
    Ref<Point> w = d->window->localToGlobal(make<Point>(50, 50).get());
    move(w->x, w->y);
    EXPECT_EQ(d->get_currentTarget(), nullptr);
    paintUiStage();
    EXPECT_EQ(d->targetLabel->get_text(), "对象:");
    EXPECT_EQ(d->rectLabel->get_text(), "区域:");

    // Whatever is added later, the debugger stays on top.
    auto late = make<Rect>();
    app->addElement(late.get());
    stage->addChild(make<Sprite>().get());
    EXPECT_EQ(stage->getChildIndex(d), stage->get_numChildren() - 1);
}

TEST_F(DebuggerTest, APressLocksTheTargetAndF12UnlocksAndPicks) {
    move(80, 65);
    key(F11);
    press(80, 65);
    EXPECT_FALSE(d->selectBtn->get_selected());
    EXPECT_TRUE(d->get_mouseEnabled());
    std::vector<String> rows = topRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], "其他属性");
    Ref<FastXML> others = d->infoDp->get_source()->getChildren("*")->get(0);
    bool fill = false;
    for (int i = 0; i < others->getChildren("*")->length(); ++i)
        fill = fill || d->labelFunc(Dynamic(others->getChildren("*")->get(i))) == "fillColor : 255";
    EXPECT_TRUE(fill);
    std::vector<String> layout(rows.begin() + 1, rows.end());
    EXPECT_TRUE(std::is_sorted(layout.begin(), layout.end()));
    EXPECT_EQ(layout.front(), "alpha : 1");
    EXPECT_NE(std::find(layout.begin(), layout.end(), "x : 30"), layout.end());
    for (const String& r : rows) EXPECT_NE(r.rfind("stage", 0), 0u) << r;

    move(310, 310);
    EXPECT_EQ(d->get_currentTarget(), box.get());
    key(F12);
    EXPECT_TRUE(d->selectBtn->get_selected());
    EXPECT_FALSE(d->get_mouseEnabled());
    EXPECT_TRUE(button->contains(d->get_currentTarget()));
    EXPECT_FALSE(d->infoDp->get_source());
    // F12 again locks, as a press does.
    key(F12);
    EXPECT_FALSE(d->selectBtn->get_selected());
    EXPECT_TRUE(d->infoDp->get_source());
}

TEST_F(DebuggerTest, ByMouseEventsTheStagesOverAndOutPick) {
    move(80, 65);
    key(F11);
    press(80, 65);
    ASSERT_TRUE(d->infoDp->get_source());
    auto* content = dynamic_cast<Group*>(dynamic_cast<Scroller*>(d->window->getElementAt(0).get())->get_viewport());
    auto* row = dynamic_cast<Group*>(content->getElementAt(3).get());
    auto* byEvents = dynamic_cast<RadioButton*>(row->getElementAt(2).get());
    Ref<Point> p = byEvents->localToGlobal(make<Point>(5, 5).get());
    press(p->x, p->y);
    EXPECT_EQ(d->selectMode->get_selectedValue().toString(), "鼠标事件");
    EXPECT_TRUE(d->selectBtn->get_selected());
    EXPECT_EQ(d->get_currentTarget(), nullptr);
    EXPECT_FALSE(d->infoDp->get_source());
    EXPECT_TRUE(stageListens("mouseOver"));
    EXPECT_FALSE(stageListens("mouseMove"));
    // Over the window's own parts nothing changes; over the box it becomes the target.
    move(p->x + 20, p->y);
    EXPECT_EQ(d->get_currentTarget(), nullptr);
    move(80, 65);
    EXPECT_EQ(d->get_currentTarget(), box.get());
    move(700, 550);
    EXPECT_NE(d->get_currentTarget(), box.get());
}

TEST_F(DebuggerTest, TheLabelsNameThePopUpWindowAndShowNamesLiterally) {
    auto popup = make<TitleWindow>();
    popup->set_width(200);
    popup->set_height(150);
    auto inner = make<Rect>();
    inner->set_name("<b>x&");
    inner->set_width(50);
    inner->set_height(30);
    inner->set_fillColor(0x00FF00);
    popup->addElement(inner.get());
    PopUpManager::addPopUp(popup.get(), false, false);
    popup->set_x(20);
    popup->set_y(300);
    settleLayout();
    Ref<Point> p = inner->localToGlobal(make<Point>(10, 10).get());
    move(p->x, p->y);
    key(F11);
    ASSERT_EQ(d->get_currentTarget(), inner.get());
    paintUiStage();
    String text = d->targetLabel->get_text();
    EXPECT_NE(text.find("对象:Rect#<b>x& : [org.zavevuzo.kivUI.components::Rect]"), String::npos) << text;
    EXPECT_NE(text.find("Window : TitleWindow"), String::npos) << text;
    EXPECT_EQ(text.find("ItemRenderer"), String::npos) << text;
    PopUpManager::removePopUp(popup.get());
}

TEST_F(DebuggerTest, TheWindowsCloseButtonClosesTheDebugger) {
    key(F11);
    auto* close = dynamic_cast<DisplayObject*>(d->window->closeButton.get());
    ASSERT_NE(close, nullptr);
    Ref<Point> p = close->localToGlobal(make<Point>(close->get_width() / 2, close->get_height() / 2).get());
    press(p->x, p->y);
    EXPECT_FALSE(shown());
}
