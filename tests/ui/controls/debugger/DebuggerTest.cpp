// The debugger as a user meets it: keys and the pointer on an 800 x 600 stage under an
// application container, its window, picking, the highlight and the tree.
#include <gtest/gtest.h>
#include "compat/FastXML.h"
#include "compat/FastXMLList.h"
#include "kit/events/KeyboardEvent.h"
#include "kit/utils/KitClock.h"
#include "kit/text/TextField.h"
#include "runtime/Bind.h"
#include "compat/avatar/Utils.h"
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
#include "ui/collections/ArrayCollection.h"
#include "ui/components/DataGroup.h"
#include "ui/components/List.h"
#include "ui/components/Tree.h"
#include "ui/components/supportClasses/TreeItemRenderer.h"
#include "ui/components/supportClasses/ToggleButtonBase.h"
#include "ui/controls/debugger/Debugger.h"
#include "ui/events/TreeEvent.h"
#include "ui/layouts/BasicLayout.h"
#include "ui/layouts/HorizontalLayout.h"
#include "ui/layouts/VerticalLayout.h"
#include "ui/managers/AppContainer.h"
#include "ui/managers/PopUpManager.h"
#include "ui/text/Label.h"
#include "ui/text/UITextField.h"

namespace {

// Drives the singleton debugger with queued key, pointer and resize input and checks what it then
// shows, picks and copies. The fixture puts an application with a button, a text input and a box
// on the stage, and its input helpers each run a frame and settle the layout, so state can be read
// as soon as they return. F11 shows the debugger and builds its window the first time. From there
// a test either picks with the pointer in select mode or locks a target, which fills infoDp with
// rows. The pointer stays where it was last moved, so a move before F11 decides the first target.
const int F2 = 113, F3 = 114, F5 = 116, F6 = 117, F11 = 122, F12 = 123;

// Tests rely on the fixed places set here: the box covers x 30 to 130 and y 40 to 90, the button
// starts at 300,300 and the input at 300,400. The debugger's floating window takes x 450 to 800,
// so points meant for the application lie left of it or below it.
class DebuggerUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearUiTestStage();
        // Two presses in a row are a double click however long a loaded machine takes
        // between them.
        KitClock::useManual(100000);
        stage = uiTestStage();
        // Sized before the application goes on, so its layout runs at 800 x 600 from the start.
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

    // Queuing only stores the press; frame() delivers it. The layout is settled afterwards because
    // a key can show, close or resize the window, and tests read its geometry right away.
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
    // Down and up go into the same frame, so one call is a complete click.
    void press(double x, double y) {
        stage->queueMouseDown(x, y);
        stage->queueMouseUp(x, y);
        stage->frame();
        settleLayout();
    }
    bool shown() { return d->get_parent() == stage; }
    // What a label shows.
    static String shownText(Label* l) { return l->textField ? l->textField->get_text() : String(); }
    bool stageListens(const char* type) { return stage->hasEventListener(type); }
    // Labels of the top level only: rows inside an opened one are not listed. Empty when there is
    // no source, as in select mode.
    std::vector<String> topRows() {
        std::vector<String> out;
        Ref<FastXML> src = d->infoDp->get_source();
        if (!src) return out;
        Ref<FastXMLList> kids = src->getChildren("*");
        for (int i = 0; i < kids->length(); ++i) out.push_back(d->labelFunc(Dynamic(kids->get(i))));
        return out;
    }

    // The tree's row showing label, scrolled into view; null when there is none.
    TreeItemRenderer* row(const String& label) {
        Tree* tree = d->infoTree.get();
        // infoDp is flat and holds the rows currently open, so i is both the provider index and
        // the itemIndex of the renderer. The first matching label that gets a renderer wins, so
        // callers need a label that is unique among the open rows.
        for (int i = 0; i < d->infoDp->get_length(); ++i) {
            if (d->labelFunc(d->infoDp->getItemAt(i)) != label) continue;
            DataGroup* g = tree->dataGroup.get();
            // The first pass tries the renderers already there. If none shows row i, the tree is
            // scrolled and the second pass looks again.
            for (int pass = 0; pass < 2; ++pass) {
                for (int k = 0; k < g->get_numElements(); ++k) {
                    auto* r = dynamic_cast<TreeItemRenderer*>(g->getElementAt(k).get());
                    // Both must hold, since a hidden renderer cannot be pressed even if its index
                    // fits.
                    if (r && r->get_visible() && r->get_itemIndex() == i) return r;
                }
                // Out of view: scroll it to the top of the tree.
                g->set_verticalScrollPosition(0);
                settleLayout();
                // The tallest renderer present stands for the height of every row: with 20, row 12
                // is scrolled to 12 * 20 = 240.
                double y = 0;
                for (int k = 0; k < g->get_numElements(); ++k)
                    if (auto* r = dynamic_cast<TreeItemRenderer*>(g->getElementAt(k).get())) y = std::max(y, r->get_height());
                g->set_verticalScrollPosition(std::max(0.0, i * y));
                settleLayout();
            }
        }
        return nullptr;
    }
    // x and y are local to o and are turned into stage coordinates. The ASSERT leaves only this
    // helper, so a test that needs the object checks it for null itself.
    void pressOn(DisplayObject* o, double x = 20, double y = 8) {
        ASSERT_NE(o, nullptr);
        Ref<Point> p = o->localToGlobal(make<Point>(x, y).get());
        press(p->x, p->y);
    }
    // Expects a closed debugger, because F11 toggles. The target has to be set before F12, which
    // does nothing without one; F12 then leaves select mode and fills the rows. On return the
    // window is maximised and no row is selected, so a further F5 makes it float again.
    void lockOn(DisplayObject* target) {
        move(700, 580);
        key(F11);
        d->setField("currentTarget", Dynamic(static_cast<Object*>(target)));
        key(F12);
        ASSERT_FALSE(d->selectBtn->get_selected());
        key(F5);  // maximised: more rows in view
    }

    Stage* stage = nullptr;
    Ref<AppContainer> app;
    Ref<Group> container;
    Ref<Button> button;
    Ref<TextInput> input;
    Ref<Rect> box;
    Debugger* d = nullptr;
    // Items of the ITEM_OPEN events in order of arrival. A target change adds one, and so does the
    // first opening of a tree row, so tests clear the list before counting. The pointers serve for
    // comparing and keep nothing alive.
    std::vector<Object*> announced;
};

// Gives null when the value holds no FastXML, so the result is tested before attributes are read.
Ref<FastXML> xmlRow(const Dynamic& v) {
    FastXML* f = v.as<FastXML>();
    return f ? Ref<FastXML>(f) : nullptr;
}

}  // namespace

TEST_F(DebuggerUiTest, F11ShowsAndClosesAndOtherKeysWaitForTheirState) {
    move(700, 500);  // an empty spot
    for (int k : {F5, F2, F3, F6, F12}) key(k);
    EXPECT_FALSE(shown());
    // The window is built by the first F11; other keys before it must not set that off.
    EXPECT_FALSE(d->hasInitialized);

    // What listens on the stage before the debugger shows (the framework listens too).
    const char* const types[] = {"added", "resize", "fullScreen", "mouseMove", "mouseOver", "mouseOut", "mouseDown"};
    std::vector<bool> before;
    for (const char* t : types) before.push_back(stageListens(t));

    key(F11);
    ASSERT_TRUE(shown());
    EXPECT_EQ(stage->getChildIndex(d), stage->get_numChildren() - 1);
    EXPECT_EQ(d->get_width(), 800);
    EXPECT_EQ(d->get_height(), 600);
    // Against the right edge: 800 - 350 = 450.
    EXPECT_EQ(d->window->get_x(), 450);
    EXPECT_EQ(d->window->get_y(), 0);
    EXPECT_EQ(d->window->get_width(), 350);
    // Over nothing but the application's own background: no target below the container's parts.
    EXPECT_EQ(d->get_currentTarget() == box.get(), false);
    for (const char* t : {"added", "resize", "fullScreen", "mouseMove", "mouseDown"}) EXPECT_TRUE(stageListens(t)) << t;
    // The mode selected at the start picks from mouseMove; mouseOver is listened to only after
    // switching to mouse events.
    EXPECT_FALSE(stageListens("mouseOver"));

    // Without a target only F5 acts.
    d->set_currentTarget(nullptr);
    for (int k : {F2, F3, F6, F12}) key(k);
    EXPECT_TRUE(d->selectBtn->get_selected());
    EXPECT_FALSE(d->infoDp->get_source());
    key(F5);
    // isPopUp doubles as the floating state: off while maximised, on again after the second F5.
    EXPECT_FALSE(d->window->get_isPopUp());
    key(F5);
    EXPECT_TRUE(d->window->get_isPopUp());

    // Holds the window across the close, so the check after reopening can tell a reused window
    // from a new one.
    Ref<TitleWindow> window = d->window;
    key(F11);
    EXPECT_FALSE(shown());
    EXPECT_EQ(d->get_currentTarget(), nullptr);
    EXPECT_FALSE(d->infoDp->get_source());
    EXPECT_TRUE(d->selectBtn->get_selected());
    // Compared with the earlier state rather than with false, since closing must take away the
    // debugger's own listeners and leave the others.
    for (size_t i = 0; i < std::size(types); ++i) EXPECT_EQ(stageListens(types[i]), before[i]) << types[i];

    key(F11);
    EXPECT_TRUE(shown());
    EXPECT_EQ(d->window, window);
    EXPECT_EQ(d->window->get_numElements(), 1);  // built once
}

TEST_F(DebuggerUiTest, TheWindowIsBuiltAsDescribed) {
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
    // Target label, area label, select button, mode row and tree, in this order. The other tests
    // find the mode row by its index 3.
    ASSERT_EQ(content->get_numElements(), 5);
    // Cast to the interface that getElementAt() hands out, so that both sides are pointers of one
    // type.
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
    // Sharing selectMode makes the two buttons exclusive and lets its selectedValue tell the mode.
    EXPECT_EQ(byList->get_group(), d->selectMode.get());
    EXPECT_EQ(byEvents->get_group(), d->selectMode.get());
    EXPECT_EQ(d->infoTree->get_percentWidth(), 100);
    EXPECT_EQ(d->infoTree->get_percentHeight(), 100);
    EXPECT_EQ(d->infoTree->get_minHeight(), 200);
    EXPECT_EQ(d->infoTree->get_dataProvider(), static_cast<ICollection*>(d->infoDp.get()));
    // Rows move the target on a double click, so the tree has to have them enabled.
    EXPECT_TRUE(d->infoTree->get_doubleClickEnabled());
    // The window has been created: its title bar takes double clicks.
    auto* area = dynamic_cast<InteractiveObject*>(w->moveArea.get());
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->get_doubleClickEnabled());
}

TEST_F(DebuggerUiTest, F5AndATitleBarDoubleClickMaximiseAndRestore) {
    key(F11);
    auto* area = dynamic_cast<DisplayObject*>(d->window->moveArea.get());
    ASSERT_NE(area, nullptr);
    // Reads the window anew on each call, as x, y, width, height, so the results before and after
    // a toggle can be compared whole.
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
    // Still the floating width of 350, although the stage went from 1000 to 900.
    EXPECT_EQ(d->window->get_width(), floating[2]);
    EXPECT_EQ(d->window->get_maxHeight(), 650);

    // Close and show: floating, back against the right edge.
    d->window->set_x(10);
    key(F11);
    key(F11);
    EXPECT_TRUE(d->window->get_isPopUp());
    // 900 - 350 = 550, not the 10 set above: showing places the window afresh instead of keeping
    // where it was left.
    EXPECT_EQ(d->window->get_x(), 900 - d->window->get_width());
}

TEST_F(DebuggerUiTest, ThePointerPicksTheObjectUnderItAndTheHighlightShowsIt) {
    move(80, 65);
    key(F11);
    // 80,65 is the middle of the box (30 + 50, 40 + 25), and the target is set by F11 itself,
    // without a further move.
    EXPECT_EQ(d->get_currentTarget(), box.get());
    paintUiStage();
    savePicture(stage, "debugger-highlight");
    // Outside the box the background keeps its colour, and inside it the fill does: the highlight
    // is a frame and no tint.
    EXPECT_TRUE(near(pixelAt(stage, 10, 10), rgb(0xCCCCCC)));
    EXPECT_TRUE(near(pixelAt(stage, 80, 65), rgb(0x0000FF)));
    // Middles of the left, top and right edges; the right one lies at 30 + 100 = 130.
    for (auto [x, y] : {std::pair{30, 65}, {80, 40}, {130, 65}})
        EXPECT_TRUE(near(pixelAt(stage, x, y), rgb(0xFF0000))) << x << "," << y;
    EXPECT_EQ(shownText(d->targetLabel.get()), "对象:Rect#box : [org.zavevuzo.kivUI.components::Rect]");
    EXPECT_EQ(d->rectLabel->get_text(), "区域:[30,40,100,50]");

    // Three moves in one frame: one pick, naming the last object.
    announced.clear();
    stage->queueMouseMove(80, 60);
    stage->queueMouseMove(310, 310);
    stage->queueMouseMove(305, 405);
    stage->frame();
    settleLayout();
    // Has to hold before announced[0] is read. Picking on each of the three moves would give
    // several entries.
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], d->get_currentTarget());
    // The pick can be a part inside the input, so containment is asked for and not identity.
    EXPECT_TRUE(input->contains(d->get_currentTarget()));

    // Onto the window: no target.
    Ref<Point> w = d->window->localToGlobal(make<Point>(50, 50).get());
    move(w->x, w->y);
    EXPECT_EQ(d->get_currentTarget(), nullptr);
    // shownText() reads the label's inner text field and not its text property, so the stage is
    // painted first.
    paintUiStage();
    EXPECT_EQ(shownText(d->targetLabel.get()), "对象:");
    EXPECT_EQ(d->rectLabel->get_text(), "区域:");

    // Whatever is added later, the debugger stays on top.
    auto late = make<Rect>();
    app->addElement(late.get());
    // Goes straight onto the stage and would end up above the debugger, which therefore has to
    // take the last index again.
    stage->addChild(make<Sprite>().get());
    EXPECT_EQ(stage->getChildIndex(d), stage->get_numChildren() - 1);
}

TEST_F(DebuggerUiTest, APressLocksTheTargetAndF12UnlocksAndPicks) {
    move(80, 65);
    key(F11);
    press(80, 65);
    EXPECT_FALSE(d->selectBtn->get_selected());
    // Mouse input is on while locked and off in select mode, where the pointer has to reach the
    // objects below.
    EXPECT_TRUE(d->get_mouseEnabled());
    std::vector<String> rows = topRows();
    // Guards rows[0], rows[1] and layout.front(), which needs at least one row after the group.
    ASSERT_GT(rows.size(), 2u);
    // No children: the parent row comes first.
    EXPECT_EQ(rows[0], "parent : [org.zavevuzo.kivUI.components::Group]");
    EXPECT_EQ(rows[1], "其他属性");
    Ref<FastXML> others = d->infoDp->get_source()->getChildren("*")->get(1);
    // The fill was set as 0x0000FF and the row prints it in decimal, hence 255.
    bool fill = false;
    for (int i = 0; i < others->getChildren("*")->length(); ++i)
        fill = fill || d->labelFunc(Dynamic(others->getChildren("*")->get(i))) == "fillColor : 255";
    EXPECT_TRUE(fill);
    std::vector<String> layout(rows.begin() + 2, rows.end());
    EXPECT_TRUE(std::is_sorted(layout.begin(), layout.end()));
    EXPECT_EQ(layout.front(), "alpha : 1");
    EXPECT_NE(std::find(layout.begin(), layout.end(), "x : 30"), layout.end());
    for (const String& r : rows) EXPECT_NE(r.rfind("stage", 0), 0u) << r;

    // Now over the button, but the target is locked and must stay the box.
    move(310, 310);
    EXPECT_EQ(d->get_currentTarget(), box.get());
    key(F12);
    EXPECT_TRUE(d->selectBtn->get_selected());
    EXPECT_FALSE(d->get_mouseEnabled());
    // F12 picks at once at the pointer's present place, so no new move is needed.
    EXPECT_TRUE(button->contains(d->get_currentTarget()));
    EXPECT_FALSE(d->infoDp->get_source());
    // F12 again locks, as a press does.
    key(F12);
    EXPECT_FALSE(d->selectBtn->get_selected());
    EXPECT_TRUE(d->infoDp->get_source());
}

TEST_F(DebuggerUiTest, ByMouseEventsTheStagesOverAndOutPick) {
    move(80, 65);
    key(F11);
    // Locks first, so that there are rows and a target for the change of mode to clear.
    press(80, 65);
    ASSERT_TRUE(d->infoDp->get_source());
    auto* content = dynamic_cast<Group*>(dynamic_cast<Scroller*>(d->window->getElementAt(0).get())->get_viewport());
    auto* row = dynamic_cast<Group*>(content->getElementAt(3).get());
    auto* byEvents = dynamic_cast<RadioButton*>(row->getElementAt(2).get());
    Ref<Point> p = byEvents->localToGlobal(make<Point>(5, 5).get());
    press(p->x, p->y);
    EXPECT_EQ(d->selectMode->get_selectedValue().toString(), "鼠标事件");
    // Changing the mode starts over: select mode is on again, without target or rows.
    EXPECT_TRUE(d->selectBtn->get_selected());
    EXPECT_EQ(d->get_currentTarget(), nullptr);
    EXPECT_FALSE(d->infoDp->get_source());
    EXPECT_TRUE(stageListens("mouseOver"));
    // The listeners are exchanged, not added to; with both in place each movement could pick
    // twice.
    EXPECT_FALSE(stageListens("mouseMove"));
    // Over the window's own parts nothing changes; over the box it becomes the target.
    move(p->x + 20, p->y);
    EXPECT_EQ(d->get_currentTarget(), nullptr);
    move(80, 65);
    EXPECT_EQ(d->get_currentTarget(), box.get());
    move(700, 550);
    // What lies under this point is left open; it only must not be the box any more.
    EXPECT_NE(d->get_currentTarget(), box.get());
}

TEST_F(DebuggerUiTest, TheLabelsNameThePopUpWindowAndShowNamesLiterally) {
    auto popup = make<TitleWindow>();
    popup->set_width(200);
    popup->set_height(150);
    auto inner = make<Rect>();
    // The name holds characters with a meaning in HTML. They must come out as typed and not be
    // taken for markup.
    inner->set_name("<b>x&");
    inner->set_width(50);
    inner->set_height(30);
    inner->set_fillColor(0x00FF00);
    popup->addElement(inner.get());
    PopUpManager::addPopUp(popup.get(), false, false);
    // At 20 + 200 = 220 the popup ends well left of the debugger's window at 450, so the window
    // does not cover the inner box.
    popup->set_x(20);
    popup->set_y(300);
    settleLayout();
    Ref<Point> p = inner->localToGlobal(make<Point>(10, 10).get());
    move(p->x, p->y);
    key(F11);
    ASSERT_EQ(d->get_currentTarget(), inner.get());
    paintUiStage();
    String text = shownText(d->targetLabel.get());
    EXPECT_NE(text.find("对象:Rect#<b>x& : [org.zavevuzo.kivUI.components::Rect]"), String::npos) << text;
    // The target sits inside a popup window, so the label adds a line with that window's class.
    EXPECT_NE(text.find("Window : TitleWindow"), String::npos) << text;
    EXPECT_EQ(text.find("ItemRenderer"), String::npos) << text;
    PopUpManager::removePopUp(popup.get());
}

TEST_F(DebuggerUiTest, TheWindowsCloseButtonClosesTheDebugger) {
    key(F11);
    auto* close = dynamic_cast<DisplayObject*>(d->window->closeButton.get());
    ASSERT_NE(close, nullptr);
    // The middle by the button's own size, so the press hits it whatever its skin measures.
    Ref<Point> p = close->localToGlobal(make<Point>(close->get_width() / 2, close->get_height() / 2).get());
    press(p->x, p->y);
    EXPECT_FALSE(shown());
}

TEST_F(DebuggerUiTest, OpeningARowDescribesItsObjectOnce) {
    lockOn(button.get());
    String skinLabel = "skin : [org.zavevuzo.kivUI.skins.vector::ButtonSkin]";
    TreeItemRenderer* r = row(skinLabel);
    ASSERT_NE(r, nullptr);
    announced.clear();
    int rows = d->infoDp->get_length();
    pressOn(r->disclosureButton.get(), 5, 5);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], button->get_skinObject().asObject());
    // Filling the row with its placeholder alone would add exactly one row; more than rows + 1
    // shows that real ones took its place.
    EXPECT_GT(d->infoDp->get_length(), rows + 1);
    // The skin's own rows: its label child, then its members.
    EXPECT_NE(row("children[0] : [org.zavevuzo.kivUI.components::Label]"), nullptr);
    // Closed and opened again: nothing is described twice.
    r = row(skinLabel);
    pressOn(r->disclosureButton.get(), 5, 5);
    EXPECT_EQ(d->infoDp->get_length(), rows);
    // Fetched again after each change, because row() may scroll and a renderer kept from before
    // may stand for another row by now.
    r = row(skinLabel);
    pressOn(r->disclosureButton.get(), 5, 5);
    // Still one: the rows made at the first opening were kept through the close and are shown
    // again.
    EXPECT_EQ(announced.size(), 1u);
    EXPECT_GT(d->infoDp->get_length(), rows + 1);
}

TEST_F(DebuggerUiTest, DoubleClickAndF6RetargetAndF2F3Copy) {
    lockOn(container.get());
    key(F6);  // nothing selected yet
    EXPECT_EQ(d->get_currentTarget(), container.get());
    TreeItemRenderer* child0 = row("children[0] : [org.zavevuzo.kivUI.components::Button]");
    ASSERT_NE(child0, nullptr);
    // A plain row: nothing happens on a double click.
    TreeItemRenderer* plain = row("x : 0");
    ASSERT_NE(plain, nullptr);
    pressOn(plain);
    pressOn(plain);
    EXPECT_EQ(d->get_currentTarget(), container.get());

    // F2 and F3 copy the selected row's key and value.
    child0 = row("children[0] : [org.zavevuzo.kivUI.components::Button]");
    pressOn(child0);
    key(F2);
    EXPECT_EQ(TextField::clipboardText(), "children[0]");
    key(F3);
    EXPECT_EQ(TextField::clipboardText(), "[org.zavevuzo.kivUI.components::Button]");

    // Open children[0], select its x row, F6: the button becomes the target.
    pressOn(child0->disclosureButton.get(), 5, 5);
    TreeItemRenderer* x = nullptr;
    // The container has an x row of its own ("x : 0"), so the key of the parent element decides.
    // The button's row reads "x : 300", which makes its label unique for row().
    for (int i = 0; i < d->infoDp->get_length() && !x; ++i) {
        Ref<FastXML> item = xmlRow(d->infoDp->getItemAt(i));
        if (item && item->getAttribute("key").toString() == "x" && item->parent() &&
            item->parent()->getAttribute("key").toString() == "children[0]")
            x = row(d->labelFunc(Dynamic(item)));
    }
    ASSERT_NE(x, nullptr);
    pressOn(x);
    // The selected row holds a number, so F6 goes to the object the row belongs to, while a double
    // click on such a row does nothing.
    key(F6);
    EXPECT_EQ(d->get_currentTarget(), button.get());
    paintUiStage();
    // Only the position is compared, since the button's size comes from its skin.
    EXPECT_NE(dynamic_cast<Label*>(d->rectLabel.get())->textField->get_text().find("区域:[300,300,"), String::npos);

    // Double-clicking children[0] of the button moves on to its skin.
    TreeItemRenderer* skinChild = row("children[0] : [org.zavevuzo.kivUI.skins.vector::ButtonSkin]");
    ASSERT_NE(skinChild, nullptr);
    pressOn(skinChild);
    pressOn(skinChild);
    EXPECT_EQ(d->get_currentTarget(), button->get_skinObject().asObject());
    // The new target's top level, closed.
    EXPECT_EQ(d->infoDp->get_length(), d->infoDp->get_source()->getChildren("*")->length());

    // In select mode F6 does nothing.
    key(F12);
    ASSERT_TRUE(d->selectBtn->get_selected());
    // Whatever F12 picked under the pointer; F6 just has to leave it as it is.
    DisplayObject* picked = d->get_currentTarget();
    key(F6);
    EXPECT_EQ(d->get_currentTarget(), picked);

    // The copied value pastes into a text field of the application.
    key(F11);
    pressOn(input.get(), 10, 10);
    // Held for the one key press that pastes and released right after it, so that later keys come
    // plain.
    stage->setModifiers({true, false, false});
    key(86);
    stage->setModifiers({});
    // The value copied with F3 has outlived the changes of target and the closing of the debugger.
    EXPECT_EQ(input->get_text(), "[org.zavevuzo.kivUI.components::Button]");
}

// The parent row sits right after the children rows; a double click on it or F6 with it
// selected moves the inspector up, step by step to the stage, whose parent row is plain.
TEST_F(DebuggerUiTest, TheParentRowLeadsUpByDoubleClickAndF6) {
    lockOn(button.get());
    // Builds the expected label from the real parent, so the same check works at each level up to
    // the stage, where it gives "parent : null".
    auto parentLabel = [](DisplayObject* o) {
        DisplayObject* p = o->get_parent();
        return "parent : " + (p ? "[" + Utils::getQualifiedClassName(Dynamic(static_cast<Object*>(p))).toString() + "]"
                                : String("null"));
    };
    // Zero for an object that is no container. The result is also the index of the parent row,
    // which follows the children.
    auto children = [](DisplayObject* o) {
        auto* c = dynamic_cast<DisplayObjectContainer*>(o);
        return c ? c->get_numChildren() : 0;
    };
    // The button: its skin, then its parent, the container.
    std::vector<String> top = topRows();
    ASSERT_GT(top.size(), 2u);
    EXPECT_EQ(top[1], "parent : [org.zavevuzo.kivUI.components::Group]");
    TreeItemRenderer* up = row(top[1]);
    ASSERT_NE(up, nullptr);
    pressOn(up);
    pressOn(up);
    EXPECT_EQ(d->get_currentTarget(), container.get());
    top = topRows();
    ASSERT_GT(top.size(), 3u);
    EXPECT_EQ(top[3], parentLabel(container.get()));  // after button, input and box

    // F6 on the selected parent row, up to the stage.
    std::vector<DisplayObject*> path;
    // Collected from the display tree, nearest ancestor first, so the test need not know which
    // containers lie between the application and the stage.
    for (DisplayObject* o = container->get_parent(); o; o = o->get_parent()) path.push_back(o);
    ASSERT_EQ(path.back(), stage);
    for (DisplayObject* expected : path) {
        DisplayObject* from = d->get_currentTarget();
        SCOPED_TRACE(d->getClassName(Dynamic(static_cast<Object*>(from))));
        TreeItemRenderer* r = row(parentLabel(from));
        ASSERT_NE(r, nullptr);
        // The provider index equals the top-level index here because a new target starts with all
        // its rows closed.
        EXPECT_EQ(d->labelFunc(d->infoDp->getItemAt(children(from))), parentLabel(from));
        pressOn(r);
        key(F6);
        // Stops at the first wrong step, as each round starts from the target the one before has
        // reached.
        ASSERT_EQ(d->get_currentTarget(), expected);
    }
    // The stage has no parent: its row does not open, and neither key nor clicks move on.
    TreeItemRenderer* none = row("parent : null");
    ASSERT_NE(none, nullptr);
    pressOn(none);
    pressOn(none);
    key(F6);
    EXPECT_EQ(d->get_currentTarget(), stage);
}

TEST_F(DebuggerUiTest, AWheelTurnOverALongTreeScrollsIt) {
    lockOn(button.get());
    key(F5);  // back to floating: the tree is shorter than its rows
    TreeItemRenderer* first = row("children[0] : [org.zavevuzo.kivUI.skins.vector::ButtonSkin]");
    ASSERT_NE(first, nullptr);
    // Read after row(), which may have scrolled the tree to find its renderer.
    double before = d->infoTree->dataGroup->get_verticalScrollPosition();
    Ref<Point> p = first->localToGlobal(make<Point>(30, 5).get());
    // A negative turn moves down the tree, so the scroll position has to grow.
    stage->queueMouseWheel(p->x, p->y, -3);
    stage->frame();
    settleLayout();
    EXPECT_GT(d->infoTree->dataGroup->get_verticalScrollPosition(), before);
}

TEST_F(DebuggerUiTest, ATargetInsideAListRowNamesItsRendererAndItsSkinName) {
    auto list = make<List>();
    // Clear of the debugger's window, which opens against the right edge.
    list->set_x(20);
    list->set_y(430);
    list->set_width(200);
    list->set_height(150);
    list->set_dataProvider(make<ArrayCollection>(Array::of({Dynamic("一"), Dynamic("二"), Dynamic("三")})).get());
    app->addElement(list.get());
    settleLayout();
    // With the list at 20,430 this is 60,12 inside it, on its first row.
    move(80, 442);
    key(F11);
    ASSERT_NE(d->get_currentTarget(), nullptr);
    paintUiStage();
    // Line breaks of the label's HTML are paragraph ends ("\r") in the field.
    String text = shownText(d->targetLabel.get());
    EXPECT_NE(text.find("\rItemRenderer : ItemRenderer"), String::npos) << text;
    // The skin name is printed with a dot before the class, unlike the "::" in the class names of
    // rows.
    EXPECT_NE(text.find("\rItemRendererSkinName : org.zavevuzo.kivUI.skins.vector.ItemRendererSkin"), String::npos)
        << text;
    // Closed before the pointer moves, so that the next F11 shows it afresh and picks the box.
    key(F11);

    // Outside any renderer there is no renderer line.
    move(80, 65);
    key(F11);
    paintUiStage();
    EXPECT_EQ(shownText(d->targetLabel.get()).find("ItemRenderer"), String::npos);
}
