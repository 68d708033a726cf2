// The tab bar and tab navigator skins drawn headless over white: the selected tab white
// and open towards the page, the others grey, the page area framed from row 24 down, and
// the whole navigator faded when disabled.
#include <gtest/gtest.h>
#include "kit/geom/Point.h"
#include "tests/ui/skins/SkinPictureSupport.h"
#include "ui/components/TabBarButton.h"
#include "ui/components/TabNavigator.h"
#include "ui/core/Injector.h"
#include "ui/core/Theme.h"
#include "ui/skins/themes/VectorTheme.h"
#include "ui/skins/vector/TabBarSkin.h"
#include "ui/skins/vector/TabNavigatorSkin.h"

using namespace skinpicture;

namespace {
constexpr int kFrame = 0xD4D4D4;
// Halfway down the tab's 0xFAFAFA to 0xEAEAEA gradient.
constexpr int kMidGrey = 0xF2F2F2;

class TabSkinsTest : public ::testing::Test {
protected:
    Ref<TabNavigator> nav;
    void SetUp() override {
        clearUiTestStage();
        Injector::mapClass(Dynamic(Theme::staticClass()), Dynamic(VectorTheme::staticClass()));
    }
    void TearDown() override { clearUiTestStage(); }

    // A 300 × 200 navigator at the stage's top left with the given number of pages.
    void show(int pages, int selected = 0) {
        nav = make<TabNavigator>();
        nav->set_width(300);
        nav->set_height(200);
        for (int i = 0; i < pages; ++i) {
            auto page = make<Group>();
            page->set_name("Page " + std::to_string(i));
            nav->addElement(page.get());
        }
        if (pages) nav->set_selectedIndex(selected);
        uiTestStage()->addChild(nav.get());
        paintStage();
    }
    TabBarButton* tab(int i) {
        return dynamic_cast<TabBarButton*>(nav->tabBar->dataGroup->getElementAt(i).get());
    }
    // Tab i's rectangle on the stage: left, right.
    std::pair<int, int> tabSpan(int i) {
        auto origin = make<Point>(0, 0);
        Ref<Point> at = tab(i)->localToGlobal(origin.get());
        return {int(std::lround(at->x)), int(std::lround(at->x + tab(i)->get_width()))};
    }
};

TEST_F(TabSkinsTest, ThreeTabsOverAFramedWhitePage) {
    show(3, 1);
    savePicture("tab-navigator-three-tabs");
    auto [left1, right1] = tabSpan(1);
    auto [left2, right2] = tabSpan(2);
    ASSERT_LT(right2, 290);
    // Inside each tab, left of its label.
    int in0 = 3, in1 = left1 + 3, in2 = left2 + 3;
    int mid1 = (left1 + right1) / 2;
    expectProbes("frame and page", {{290, 24, kFrame},
                                    {0, 100, kFrame},
                                    // The frame's right and bottom lines lie just outside.
                                    {300, 100, kFrame},
                                    {150, 200, kFrame},
                                    {150, 100, 0xFFFFFF},
                                    {290, 10, 0xFFFFFF}});
    // The selected tab is white down to its bottom row: open towards the page.
    expectProbes("selected tab", {{in1, 12, 0xFFFFFF}, {mid1, 24, 0xFFFFFF}, {left1, 12, kFrame}});
    // The others are grey boxes standing on their bottom line.
    for (int in : {in0, in2}) expectProbes("unselected tab", {{in, 12, kMidGrey, 6}, {in, 24, 0xBCBCBC, 6}});
}

TEST_F(TabSkinsTest, WithoutPagesOnlyTheFrameShows) {
    show(0);
    savePicture("tab-navigator-empty");
    expectProbes("empty", {{150, 24, kFrame}, {0, 100, kFrame}, {150, 100, 0xFFFFFF}, {150, 10, 0xFFFFFF}});
    // The empty bar still measures its minimum.
    EXPECT_EQ(nav->tabBar->get_width(), 60);
    EXPECT_EQ(nav->tabBar->get_height(), 25);
}

TEST_F(TabSkinsTest, ADisabledNavigatorIsHalfTransparent) {
    show(3, 0);
    nav->set_enabled(false);
    paintStage();
    savePicture("tab-navigator-disabled");
    expectProbes("disabled", {{290, 24, faded(kFrame, 0.5)},
                              {0, 100, faded(kFrame, 0.5)},
                              {150, 100, 0xFFFFFF}});
    // The tabs fade with the rest (their own skin fades them once more).
    auto [left1, right1] = tabSpan(1);
    Rgb grey = pixelAt((left1 + right1) / 2, 24);
    EXPECT_GT(brightness(grey), 0xBC + 10);
}
}  // namespace
