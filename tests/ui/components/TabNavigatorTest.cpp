// The tab navigator as a user meets it: pages added at any time become tabs, a selection
// made before the skin is kept and shown, clicks on tabs switch pages with one "change"
// each (none for pages chosen in code), and a veto on the navigator keeps tab and page.
#include <gtest/gtest.h>
#include "kit/geom/Point.h"
#include "runtime/ClassBuilder.h"
#include "runtime/OpenFields.h"
#include "tests/ui/components/ButtonSupport.h"
#include "ui/components/Group.h"
#include "ui/components/TabBarButton.h"
#include "ui/components/TabNavigator.h"
#include "ui/components/supportClasses/Skin.h"
#include "ui/core/SkinPartUtil.h"
#include "ui/skins/vector/TabNavigatorSkin.h"
#include "ui/events/IndexChangeEvent.h"

using namespace buttontest;

namespace {
// A page whose name is what the first test expects as its tab's label. The created count tells a
// page whose children were built from one that was merely added.
class TabNavigatorPage : public UIComponent {
public:
    explicit TabNavigatorPage(const String& name) { set_name(name); }
    int created = 0;
    void createChildren() override { ++created; }
};

// A skin whose content group is a plain group, with a tab bar.
class PlainGroupSkin : public Skin {
    RT_CLASS(PlainGroupSkin)
public:
    // A Group rather than a ViewStack, so get_viewStack() gives null although the part itself is
    // there.
    Ref<Group> contentGroup = make<Group>();
    Ref<TabBar> tabBar = make<TabBar>();
    PlainGroupSkin() {
        addElement(contentGroup.get());
        addElement(tabBar.get());
    }
};

// The default look under another class: a second skin to swap to.
class TabNavigatorOtherNavigatorSkin : public TabNavigatorSkin {
    RT_CLASS(TabNavigatorOtherNavigatorSkin)
};
}  // namespace

RT_REGISTER_CLASS(TabNavigatorOtherNavigatorSkin, "test.tabs.OtherNavigatorSkin", TabNavigatorSkin) {}
RT_REGISTER_CLASS(PlainGroupSkin, "test.tabs.PlainGroupSkin", Skin) {
    b.field("contentGroup", &PlainGroupSkin::contentGroup);
    b.field("tabBar", &PlainGroupSkin::tabBar);
}

namespace {
using TabNavigatorLines = std::vector<String>;

// The navigator starts off the stage, so a test can write to it before show() brings in the skin.
// The log watches from SetUp on, and a take() is compared with just the events since the previous
// one.
class TabNavigatorTest : public ButtonTest {
protected:
    Ref<TabNavigator> nav = make<TabNavigator>();
    // Kept in the order they are added, so an index here equals the tab's index and shownPage()
    // can be compared with selectedTab().
    std::vector<Ref<TabNavigatorPage>> pages;
    EventLog log;

    void SetUp() override {
        ButtonTest::SetUp();
        nav->set_width(300);
        nav->set_height(200);
        log.watch(nav.get(), {"changing", "change"});
    }
    void addPages(int n = 3) {
        for (int i = 0; i < n; ++i) {
            pages.push_back(make<TabNavigatorPage>("page" + std::to_string(i)));
            nav->addElement(pages.back().get());
        }
    }
    void show() {
        stage()->addChild(nav.get());
        settleLayout();
    }
    // Null stands for no bar, no data group or an element that is not a tab button; selectedTab()
    // uses it as the end of its loop.
    TabBarButton* tab(int i) {
        if (!nav->tabBar || !nav->tabBar->dataGroup) return nullptr;
        return dynamic_cast<TabBarButton*>(nav->tabBar->dataGroup->getElementAt(i).get());
    }
    int selectedTab() {
        // -1 means no tab is selected. With tabs 0 and 2 both selected, found goes from 0 to -2,
        // so a double selection can't pass for an index.
        int found = -1;
        for (int i = 0; tab(i); ++i)
            if (tab(i)->get_selected()) found = found == -1 ? i : -2;
        return found;
    }
    // The page shown: the one visible page of the view stack, -2 for several.
    int shownPage() {
        // Visibility alone is not enough: a page that sits outside the view stack is passed over
        // even when its own flag is set.
        int found = -1;
        for (size_t i = 0; i < pages.size(); ++i)
            if (pages[i]->get_visible() && pages[i]->get_parent() == nav->get_viewStack())
                found = found == -1 ? int(i) : -2;
        return found;
    }
    void clickTab(int i) {
        TabBarButton* t = tab(i);
        // A failed fatal check leaves this helper alone, not the test that called it.
        ASSERT_NE(t, nullptr);
        auto centre = make<Point>(t->get_width() / 2, t->get_height() / 2);
        Ref<Point> at = t->localToGlobal(centre.get());
        click(at->x, at->y);
    }
};

TEST_F(TabNavigatorTest, ASelectionMadeBeforeTheSkinIsShownByPageAndTab) {
    std::vector<String> parts;
    for (const Dynamic& p : SkinPartUtil::getSkinParts(nav.get())->items) parts.push_back(p.toString());
    EXPECT_EQ(parts, (std::vector<String>{"contentGroup", "tabBar"}));
    EXPECT_EQ(nav->get_selectedIndex(), -1);
    EXPECT_EQ(nav->get_selectedChild(), nullptr);
    EXPECT_FALSE(nav->get_createAllChildren());
    // No page exists yet, so 2 is beyond any valid index; it must be read back unchanged and take
    // effect once three pages are there.
    nav->set_selectedIndex(2);
    EXPECT_EQ(nav->get_selectedIndex(), 2);
    addPages();
    show();
    ASSERT_NE(nav->get_viewStack(), nullptr);
    EXPECT_EQ(nav->get_selectedIndex(), 2);
    EXPECT_EQ(shownPage(), 2);
    EXPECT_EQ(selectedTab(), 2);
    EXPECT_EQ(tab(0)->get_label(), "page0");
    EXPECT_EQ(nav->get_selectedChild(), pages[2].get());
    // Applying a selection that was waiting counts as a choice in code and sends neither event.
    EXPECT_TRUE(log.take().empty());
}

// Index and child are two forms of one pending choice: setting either clears the other. With page
// 1 chosen first and index 0 after it, the child reads null and page 0 is shown; in the other
// order the index reads -1 and page 1 is shown.
TEST_F(TabNavigatorTest, TheLastSelectionSetBeforeTheSkinWins) {
    struct Case {
        const char* name;
        bool childFirst;
        int expected;
    };
    for (const Case& c : {Case{"child then index", true, 0}, Case{"index then child", false, 1}}) {
        SCOPED_TRACE(c.name);
        nav = make<TabNavigator>();
        nav->set_width(300);
        nav->set_height(200);
        // The old pages must go, or pages[1] would name a page of the previous navigator.
        pages.clear();
        addPages();
        if (c.childFirst) {
            nav->set_selectedChild(pages[1].get());
            EXPECT_EQ(nav->get_selectedIndex(), -1);
            nav->set_selectedIndex(0);
            EXPECT_EQ(nav->get_selectedChild(), nullptr);
        } else {
            nav->set_selectedIndex(0);
            nav->set_selectedChild(pages[1].get());
            EXPECT_EQ(nav->get_selectedChild(), pages[1].get());
            EXPECT_EQ(nav->get_selectedIndex(), -1);
        }
        show();
        EXPECT_EQ(shownPage(), c.expected);
        EXPECT_EQ(selectedTab(), c.expected);
        stage()->removeChild(nav.get());
    }
}

TEST_F(TabNavigatorTest, CreateAllChildrenAndASelectionSetBeforeTheSkinBothApply) {
    addPages();
    nav->set_createAllChildren(true);
    nav->set_selectedIndex(1);
    EXPECT_TRUE(nav->get_createAllChildren());
    show();
    EXPECT_TRUE(nav->get_createAllChildren());
    EXPECT_TRUE(nav->get_viewStack()->get_createAllChildren());
    EXPECT_EQ(shownPage(), 1);
    // Every page was made at once, not only the one shown.
    for (auto& p : pages) EXPECT_EQ(p->created, 1) << p->get_name();
    // Once the view stack has taken the settings, nothing may stay pending. A null openFields()
    // counts as zero entries.
    EXPECT_EQ(nav->viewStackProperties->openFields() ? nav->viewStackProperties->openFields()->size() : 0u, 0u);
}

TEST_F(TabNavigatorTest, UserSwitchesSendOneChangeEachAndPagesChosenInCodeNone) {
    addPages();
    show();
    EXPECT_EQ(shownPage(), 0);
    clickTab(2);
    EXPECT_EQ(log.take(), (TabNavigatorLines{"changing", "change"}));
    EXPECT_EQ(shownPage(), 2);
    EXPECT_EQ(nav->get_selectedIndex(), 2);
    clickTab(1);
    EXPECT_EQ(log.take(), (TabNavigatorLines{"changing", "change"}));
    EXPECT_EQ(shownPage(), 1);

    // In code: the tab follows the page silently.
    nav->set_selectedIndex(0);
    // The log is read after settling, so an event sent late, during layout, would be caught too.
    settleLayout();
    EXPECT_TRUE(log.take().empty());
    EXPECT_EQ(shownPage(), 0);
    EXPECT_EQ(selectedTab(), 0);
    nav->set_selectedChild(pages[2].get());
    settleLayout();
    EXPECT_TRUE(log.take().empty());
    EXPECT_EQ(selectedTab(), 2);

    // A page added later gets its tab.
    pages.push_back(make<TabNavigatorPage>("page3"));
    nav->addElement(pages.back().get());
    settleLayout();
    ASSERT_NE(tab(3), nullptr);
    EXPECT_EQ(tab(3)->get_label(), "page3");
    clickTab(3);
    EXPECT_EQ(log.take(), (TabNavigatorLines{"changing", "change"}));
    EXPECT_EQ(shownPage(), 3);
}

TEST_F(TabNavigatorTest, AVetoOnTheNavigatorKeepsTabAndPage) {
    addPages();
    show();
    // Added after the log's own listener, so the vetoed "changing" is still recorded; "change"
    // must not follow it.
    nav->addEventListener("changing", closure([](const DynArgs& a) {
        a[0].as<Event>()->preventDefault();
        return Dynamic();
    }));
    clickTab(1);
    EXPECT_EQ(log.take(), TabNavigatorLines{"changing"});
    EXPECT_EQ(shownPage(), 0);
    EXPECT_EQ(selectedTab(), 0);
    EXPECT_EQ(nav->get_selectedIndex(), 0);
}

TEST_F(TabNavigatorTest, ASkinSwapCarriesTheSelectedPageOver) {
    addPages();
    show();
    clickTab(2);
    // This reference keeps the old bar alive after the swap, so it can still be examined and made
    // to send an event.
    Ref<TabBar> oldBar = nav->tabBar;
    nav->set_skinName(Dynamic(TabNavigatorOtherNavigatorSkin::staticClass()));
    settleLayout();
    ASSERT_NE(nav->tabBar, oldBar);
    EXPECT_EQ(oldBar->get_dataProvider(), nullptr);
    EXPECT_EQ(shownPage(), 2);
    EXPECT_EQ(selectedTab(), 2);
    // Empties the log of anything the swap sent, so the next check concerns the old bar alone.
    log.take();
    // The old bar no longer speaks for the navigator.
    oldBar->dispatchEvent(make<IndexChangeEvent>("change"));
    EXPECT_TRUE(log.take().empty());
    clickTab(0);
    EXPECT_EQ(log.take(), (TabNavigatorLines{"changing", "change"}));
    EXPECT_EQ(shownPage(), 0);
}

TEST_F(TabNavigatorTest, WithoutAViewStackTheSelectionStaysInTheCache) {
    nav->set_skinName(Dynamic(PlainGroupSkin::staticClass()));
    addPages();
    nav->set_selectedIndex(1);
    show();
    EXPECT_EQ(nav->get_viewStack(), nullptr);
    ASSERT_NE(nav->tabBar, nullptr);
    EXPECT_EQ(nav->tabBar->get_dataProvider(), nullptr);
    EXPECT_EQ(nav->get_selectedIndex(), 1);
    // The pages went into the plain group.
    EXPECT_EQ(nav->contentGroup->get_numElements(), 3);
}

TEST_F(TabNavigatorTest, WithoutASkinThePagesWaitInAnInvisibleStack) {
    // Mapping null to the navigator's name takes its default skin away, so both parts stay null
    // after show().
    Injector::getInstance(Dynamic(Theme::staticClass())).as<Theme>()->mapSkin(
        Dynamic("org.zavevuzo.kivUI.components.TabNavigator"), Dynamic());
    addPages();
    show();
    EXPECT_EQ(nav->tabBar, nullptr);
    EXPECT_EQ(nav->get_viewStack(), nullptr);
    // The stack is not one of the skin parts, so get_viewStack() stays null and the holder is
    // fetched by field name.
    auto* holder = nav->getField("_placeHolderGroup").as<ViewStack>();
    ASSERT_NE(holder, nullptr);
    EXPECT_FALSE(holder->get_visible());
    EXPECT_EQ(holder->get_numElements(), 3);
    // The pages belong to the navigator even while the holder contains them.
    EXPECT_EQ(pages[0]->get_owner().get(), nav.get());
}
}  // namespace
