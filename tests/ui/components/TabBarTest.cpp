// The tab bar as a user meets it: clicks on tabs select them, the selected tab stays
// selected while a selection is required, a vetoed "changing" keeps tab and page, and a
// view stack given as data follows the tabs and moves them without echoes.
#include <gtest/gtest.h>
#include "tests/ui/components/ButtonSupport.h"
#include "tests/ui/components/TestRowRenderer.h"
#include "ui/collections/ArrayCollection.h"
#include "ui/components/TabBar.h"
#include "ui/components/TabBarButton.h"
#include "ui/components/ViewStack.h"
#include "ui/events/IndexChangeEvent.h"
#include "ui/events/ListEvent.h"
#include "ui/layouts/HorizontalLayout.h"

using namespace buttontest;

namespace {
class Page : public UIComponent {
public:
    explicit Page(const String& name) { set_name(name); }
};

class TabBarTest : public ButtonTest {
protected:
    static constexpr double TAB_Y = 12;
    Ref<TabBar> bar;
    EventLog log;

    // A 300 × 25 bar (a new one unless made already) at the stage's top left over the data.
    void show(ICollection* data) {
        if (!bar) bar = make<TabBar>();
        bar->set_dataProvider(data);
        bar->set_width(300);
        bar->set_height(25);
        log.watch(bar.get(), {"changing", "change", "valueCommit"});
        bar->addEventListener(ListEvent::ITEM_CLICK, closure([this](const DynArgs& a) {
            log.lines.push_back("itemClick " + std::to_string(a[0].as<ListEvent>()->itemIndex));
            return Dynamic();
        }));
        stage()->addChild(bar.get());
        settleLayout();
        log.take();
    }
    // The middle of tab i of n across the 300-pixel bar.
    static double tabX(int i, int n = 3) { return (i + 0.5) * 300.0 / n; }
    TabBarButton* tab(int i) { return dynamic_cast<TabBarButton*>(bar->dataGroup->getElementAt(i).get()); }
    std::vector<bool> tabsSelected(int n = 3) {
        std::vector<bool> out;
        for (int i = 0; i < n; ++i) out.push_back(tab(i) && tab(i)->get_selected());
        return out;
    }
    static Ref<ArrayCollection> threeTabs() {
        return make<ArrayCollection>(Array::of({Dynamic("One"), Dynamic("Two"), Dynamic("Three")}));
    }
    static Ref<ViewStack> threePages() {
        auto stack = make<ViewStack>();
        for (const char* n : {"p0", "p1", "p2"}) stack->addElement(make<Page>(n));
        stack->set_width(300);
        stack->set_height(100);
        stack->set_y(30);
        stage()->addChild(stack.get());
        settleLayout();
        return stack;
    }
};

using Lines = std::vector<String>;

TEST_F(TabBarTest, ATabButtonIsARendererThatAnnouncesEveryDataAssignment) {
    auto button = make<TabBarButton>();
    EXPECT_EQ(button->get_itemIndex(), 0);
    EXPECT_TRUE(button->get_allowDeselection());
    EXPECT_EQ(button->get_hostComponentKey().asClass(), TabBarButton::staticClass());
    EventLog own;
    own.watch(button.get(), {"dataChange"});
    Dynamic item("tab");
    button->set_data(item);
    button->set_data(item);
    EXPECT_EQ(own.take(), (Lines{"dataChange", "dataChange"}));
    EXPECT_EQ(button->get_data(), item);
    // By name, as converted code reaches it.
    button->setField("itemIndex", Dynamic(4));
    EXPECT_EQ(button->getField("itemIndex"), Dynamic(4));
}

TEST_F(TabBarTest, ANewBarRequiresASelectionAndTakesFocusAsAWhole) {
    auto fresh = make<TabBar>();
    EXPECT_TRUE(fresh->get_requireSelection());
    EXPECT_TRUE(fresh->getField("_requireSelectionChanged").toBool());
    EXPECT_FALSE(fresh->get_tabChildren());
    EXPECT_TRUE(fresh->get_tabEnabled());
    EXPECT_EQ(fresh->get_hostComponentKey().asClass(), TabBar::staticClass());
}

TEST_F(TabBarTest, ClicksSelectTabsAndTheSelectedTabStaysWhileASelectionIsRequired) {
    show(threeTabs().get());
    EXPECT_EQ(bar->get_selectedIndex(), 0);
    EXPECT_EQ(tabsSelected(), (std::vector<bool>{true, false, false}));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(tab(i)->get_allowDeselection()) << i;
    EventLog buttons;
    buttons.watch(tab(0), {"change"}, "tab0");

    // The selected tab again: only the click is reported.
    click(tabX(0), TAB_Y);
    EXPECT_EQ(log.take(), Lines{"itemClick 0"});
    EXPECT_TRUE(buttons.take().empty());
    EXPECT_EQ(tabsSelected(), (std::vector<bool>{true, false, false}));

    click(tabX(2), TAB_Y);
    EXPECT_EQ(log.take(), (Lines{"itemClick 2", "changing", "change", "valueCommit"}));
    EXPECT_EQ(bar->get_selectedIndex(), 2);
    EXPECT_EQ(tabsSelected(), (std::vector<bool>{false, false, true}));

    // Without the requirement the buttons allow deselection after the next pass, and a
    // click on the selected tab clears the selection as the user's change.
    bar->set_requireSelection(false);
    settleLayout();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(tab(i)->get_allowDeselection()) << i;
    IndexChangeEvent* last = nullptr;
    Ref<Event> held;
    bar->addEventListener("change", closure([&](const DynArgs& a) {
        held = Ref<Event>(a[0].as<Event>());
        last = a[0].as<IndexChangeEvent>();
        return Dynamic();
    }));
    click(tabX(2), TAB_Y);
    EXPECT_EQ(log.take(), (Lines{"itemClick 2", "changing", "change", "valueCommit"}));
    EXPECT_EQ(bar->get_selectedIndex(), -1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->oldIndex, 2);
    EXPECT_EQ(last->newIndex, -1);
    EXPECT_EQ(tabsSelected(), (std::vector<bool>{false, false, false}));
}

TEST_F(TabBarTest, AVetoedChangingKeepsTheTabAndThePage) {
    auto stack = threePages();
    show(stack.get());
    bar->addEventListener("changing", closure([](const DynArgs& a) {
        a[0].as<Event>()->preventDefault();
        return Dynamic();
    }));
    click(tabX(1), TAB_Y);
    EXPECT_EQ(log.take(), (Lines{"itemClick 1", "changing"}));
    EXPECT_EQ(bar->get_selectedIndex(), 0);
    EXPECT_EQ(tabsSelected(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(stack->get_selectedIndex(), 0);
}

TEST_F(TabBarTest, AViewStackFollowsTheTabsAndMovesThemWithoutEchoes) {
    auto stack = threePages();
    EventLog stackLog;
    stackLog.watch(stack.get(), {"IndexChanged"});
    show(stack.get());
    EXPECT_EQ(tab(1)->get_label(), "p1");

    // A tab picked by the user: the page follows, and the stack does not announce it back.
    click(tabX(1), TAB_Y);
    EXPECT_EQ(log.take(), (Lines{"itemClick 1", "changing", "change", "valueCommit"}));
    EXPECT_EQ(stack->get_selectedIndex(), 1);
    EXPECT_TRUE(stack->getElementAt(1)->get_visible());
    EXPECT_TRUE(stackLog.take().empty());

    // A page picked in code: the tab moves without "changing" or "change".
    stack->set_selectedIndex(2);
    settleLayout();
    EXPECT_EQ(stackLog.take(), Lines{"IndexChanged"});
    EXPECT_EQ(bar->get_selectedIndex(), 2);
    EXPECT_EQ(log.take(), Lines{"valueCommit"});
    EXPECT_EQ(tabsSelected(), (std::vector<bool>{false, false, true}));

    // Another provider takes both listeners away.
    bar->set_dataProvider(threeTabs().get());
    settleLayout();
    log.take();
    stack->set_selectedIndex(0);
    settleLayout();
    EXPECT_EQ(bar->get_selectedIndex(), 2);
    click(tabX(1), TAB_Y);
    EXPECT_EQ(bar->get_selectedIndex(), 1);
    EXPECT_EQ(stack->get_selectedIndex(), 0);
}

TEST_F(TabBarTest, ARendererThatIsNoTabButtonStillSelectsByClick) {
    auto items = threeTabs();
    bar = make<TabBar>();
    bar->set_itemRenderer(TestRowRenderer::staticClass());
    show(items.get());
    click(tabX(2), TAB_Y);
    EXPECT_EQ(bar->get_selectedIndex(), 2);
    auto* row = dynamic_cast<TestRowRenderer*>(bar->dataGroup->getElementAt(2).get());
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->get_selected());
}

// No theme rule: the bar gets no skin and makes its own parts.
class BareTabBarTest : public ::testing::Test {
protected:
    void SetUp() override { clearUiTestStage(); }
    void TearDown() override { clearUiTestStage(); }
};

TEST_F(BareTabBarTest, WithoutASkinTheBarMakesItsOwnRowOfOverlappingTabs) {
    auto bar = make<TabBar>();
    bar->set_itemRenderer(TabBarButton::staticClass());
    bar->set_dataProvider(make<ArrayCollection>(Array::of({Dynamic("One"), Dynamic("Two"), Dynamic("Three")})).get());
    bar->set_width(300);
    bar->set_height(25);
    stage()->addChild(bar.get());
    settleLayout();
    ASSERT_TRUE(bar->get_skinObject().isNull());
    auto* layout = dynamic_cast<HorizontalLayout*>(bar->dataGroup->get_layout());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->get_gap(), -1);
    EXPECT_EQ(layout->get_horizontalAlign(), "justify");
    EXPECT_EQ(layout->get_verticalAlign(), "contentJustify");
    EXPECT_TRUE(bar->dataGroup->get_clipAndEnableScrolling());
    // The tabs share the width, each overlapping its left neighbour by one pixel, and fill
    // the height.
    auto tab = [&](int i) { return dynamic_cast<TabBarButton*>(bar->dataGroup->getElementAt(i).get()); };
    ASSERT_NE(tab(2), nullptr);
    EXPECT_EQ(tab(0)->get_x(), 0);
    EXPECT_NEAR(tab(1)->get_x(), tab(0)->get_width() - 1, 0.5);
    EXPECT_EQ(tab(2)->get_height(), 25);
    click(150, 12);
    EXPECT_EQ(bar->get_selectedIndex(), 1);
}
}  // namespace
