// The vertical stack with virtual layout over a group that makes elements on demand, and
// the scroll bounds of the stack in both modes, including an emptied, scrolled group.
#include <gtest/gtest.h>
#include <cmath>
#include "LayoutTestSupport.h"
#include "tests/ui/UiTestStage.h"
#include "VirtualTestGroup.h"
#include "ui/core/NavigationUnit.h"
#include "ui/layouts/HorizontalLayout.h"
#include "ui/layouts/TileLayout.h"
#include "ui/layouts/VerticalLayout.h"

namespace {
// A settled virtual stack in a clipped window 100 wide. Virtual layout is switched on before the
// group gets the layout, and the constructor ends with a settle, so a test starts with a range
// found and elements made. With the default height of 22 and the gap of 6, element k starts at
// 28k.
struct VirtualStack {
    Ref<VerticalLayout> layout = make<VerticalLayout>();
    Ref<VirtualTestGroup> group;
    explicit VirtualStack(int count, std::function<double(int)> length = [](int) { return 22.0; },
                          double height = 100) {
        layout->set_useVirtualLayout(true);
        group = make<VirtualTestGroup>(count, std::move(length));
        group->set_layout(layout.get());
        group->set_width(100);
        group->set_height(height);
        group->set_clipAndEnableScrolling(true);
        group->settle();
    }
};

// Reduces a rectangle to its top and bottom, so that one comparison covers both edges along the
// stack.
std::pair<double, double> span(const Ref<Rectangle>& r) { return {r->get_top(), r->get_bottom()}; }
}  // namespace

// Element 3 spans 84 to 106 and is cut by the window's end at 100; element 4 would start at 112
// and is never made. The content height still covers all 30: 30 * 22 + 29 * 6 = 834.
TEST(VerticalLayoutVirtualTest, CreatesAndPlacesOnlyTheElementsInView) {
    VirtualStack s(30);
    EXPECT_EQ(s.layout->startIndex, 0);
    EXPECT_EQ(s.layout->endIndex, 3);
    EXPECT_EQ(s.group->created, 4);
    EXPECT_EQ(s.group->lastStart, 0);
    EXPECT_EQ(s.group->lastEnd, 3);
    EXPECT_EQ(s.group->live.at(3)->get_y(), 84);
    EXPECT_EQ(s.group->get_contentHeight(), 834);
    // Measured from the estimate of every element (the typical width 71 across).
    EXPECT_EQ(s.group->get_measuredHeight(), 834);
    EXPECT_EQ(s.group->get_measuredWidth(), 71);
}

TEST(VerticalLayoutVirtualTest, FindsTheBandThatHoldsAPosition) {
    VirtualStack s(30);
    struct Case {
        double y;
        int index;
    };
    // Each band is an element and the gap below it: 0-28, 28-56, ...
    const Case cases[] = {{0, 0}, {21.9, 0}, {27, 0}, {28, 1}, {100, 3}, {833, 29}, {-1, -1}, {840, -1}, {NAN, -1}};
    for (const Case& c : cases) EXPECT_EQ(s.layout->findIndexAt(c.y, 0, 29), c.index) << c.y;
    // An end index below the start describes an empty range and has to give -1 without reading a
    // size.
    EXPECT_EQ(s.layout->findIndexAt(5, 0, -1), -1);  // no elements
    // The search stays within the indices given: 30 lies in the band 28-56 of element 1, while 0
    // belongs to element 0, which is outside the range 1 to 1, so the next call finds nothing.
    EXPECT_EQ(s.layout->findIndexAt(30, 1, 1), 1);
    EXPECT_EQ(s.layout->findIndexAt(0, 1, 1), -1);
}

TEST(VerticalLayoutVirtualTest, AScrollLaysOutAgainOnlyWhenTheRangeChanges) {
    VirtualStack s(30);
    s.group->displayListInvalidations = 0;
    // The constructor has already run passes, so later counts are compared with this figure rather
    // than with 0.
    int passes = s.group->rangePasses;

    // The window 2 to 102 still touches elements 0 to 3. Moving the scroll rectangle is enough
    // here, and no layout pass may follow.
    s.group->set_verticalScrollPosition(2);  // still elements 0 to 3
    EXPECT_EQ(s.group->displayListInvalidations, 0);
    EXPECT_FALSE(s.layout->indexInViewCalculated);
    ASSERT_TRUE(s.group->get_scrollRect());
    EXPECT_EQ(s.group->get_scrollRect()->y, 2);
    s.group->settle();
    EXPECT_EQ(s.group->rangePasses, passes);

    // The window 30 to 130 drops element 0, which ends at 22, and reaches element 4 at 112. The
    // scroll has to find the new range to notice the change, and the flag hands that range to the
    // next pass.
    s.group->set_verticalScrollPosition(30);  // 1 to 4
    EXPECT_EQ(s.group->displayListInvalidations, 1);
    EXPECT_TRUE(s.layout->indexInViewCalculated);
    EXPECT_EQ(s.layout->startIndex, 1);
    EXPECT_EQ(s.layout->endIndex, 4);
    // The next pass takes the range the scroll found, even when the window grew meanwhile.
    s.group->set_height(200);
    // A window of 200 would reach down to 230, into element 8. The pass still asks for 1 to 4
    // because the flag is set, and clears the flag so that a later pass searches again.
    s.group->settle();
    EXPECT_FALSE(s.layout->indexInViewCalculated);
    EXPECT_EQ(s.group->rangePasses, passes + 1);
    EXPECT_EQ(s.group->lastStart, 1);
    EXPECT_EQ(s.group->lastEnd, 4);
    EXPECT_EQ(s.group->live.count(0), 0u);  // released
}

TEST(VerticalLayoutVirtualTest, NewHeightsInvalidateTheSizeAndAFirstElementUnlikeTheTableDropsTheTypicalSize) {
    // The lambda refers to this variable, so it is declared before the stack and outlives it.
    double first = 30;
    VirtualStack s(30, [&](int i) { return i == 0 ? first : 22.0; });
    EXPECT_EQ(s.layout->elementSizeTable.at(0), 30);
    // One element of 30 instead of 22 adds 8 to the 834.
    EXPECT_EQ(s.group->get_measuredHeight(), 834 + 8);

    s.layout->set_typicalLayoutRect(make<Rectangle>(0, 0, 71, 22).get());
    s.group->sizeInvalidations = 0;
    // The table still holds 30 for element 0. The next pass meets 25, stores it, drops the typical
    // rectangle set above and asks for a new measure, which gives 834 + 3.
    s.group->live.at(0)->set_height(25);
    s.group->invalidateDisplayList();
    s.group->settle();
    EXPECT_EQ(s.layout->get_typicalLayoutRect(), nullptr);
    EXPECT_GE(s.group->sizeInvalidations, 1);
    EXPECT_EQ(s.layout->elementSizeTable.at(0), 25);
    EXPECT_EQ(s.group->get_measuredHeight(), 834 + 3);
    // The same heights again: nothing to re-measure.
    s.group->sizeInvalidations = 0;
    s.group->invalidateDisplayList();
    s.group->settle();
    EXPECT_EQ(s.group->sizeInvalidations, 0);
}

TEST(VerticalLayoutVirtualTest, ItemChangesShiftTheTableInBothModes) {
    for (bool virtualOn : {true, false}) {
        SCOPED_TRACE(virtualOn);
        // The heights 10 to 50 and four gaps add up to 174. The window of 200 shows all five
        // elements, so the table holds a real height for each.
        VirtualStack s(5, [](int i) { return 10.0 * (i + 1); }, 200);
        s.layout->set_useVirtualLayout(virtualOn);
        ASSERT_EQ(s.layout->elementSizeTable.length(), virtualOn ? 5 : 0);  // switching off clears
        // Without virtual layout the table is empty, so it is filled by hand to give both modes
        // the same start.
        if (!virtualOn) s.layout->replaceElementSizeTable(Dynamic(Array::of({10, 20, 30, 40, 50})));
        // The new entry gets the typical height of 22, as its element has not been measured yet,
        // and the later entries move up by one. Without the shift, each of them would describe its
        // neighbor.
        s.layout->elementAdded(2);
        EXPECT_EQ(s.layout->elementSizeTable.sizes(), (std::vector<double>{10, 20, 22, 30, 40, 50}));
        s.layout->elementRemoved(0);
        EXPECT_EQ(s.layout->elementSizeTable.sizes(), (std::vector<double>{20, 22, 30, 40, 50}));
    }
}

TEST(VerticalLayoutVirtualTest, StepsByElementsAndEndsInThePaddingStrips) {
    VirtualStack s(30);
    s.layout->set_paddingTop(5);
    s.layout->set_paddingBottom(5);
    s.group->settle();
    ASSERT_EQ(s.group->get_contentHeight(), 844);  // element k at 5 + 28k
    struct Case {
        double windowY;
        std::pair<double, double> above, below;
    };
    // The window is 100 high. At 61 it ends at 161, inside element 5 (145 to 167), which is the
    // step down. An element cut by an edge is itself the next step: at 65 the step up is element 2
    // (61 to 83). At 739 the top cuts element 26 (733 to 755), and the bottom meets the end of
    // element 29 at 839, so what remains below is the padding strip 839 to 844.
    const Case cases[] = {
        {61, {33, 55}, {145, 167}},   // the top at element 2's top: element 1 above
        {65, {61, 83}, {145, 167}},   // inside element 2
        {5, {0, 5}, {89, 111}},       // the top at element 0's top: the top padding
        {2, {0, 5}, {89, 111}},       // inside the top padding
        {-97, {0, 5}, {0, 5}},        // the window ends inside the top padding
        {739, {733, 755}, {839, 844}},  // the bottom at the last element's bottom: the bottom padding
        {846, {839, 844}, {839, 844}},  // past the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowY);
        auto window = make<Rectangle>(0, c.windowY, 100, 100);
        EXPECT_EQ(span(s.layout->getElementBoundsAboveScrollRect(window.get())), c.above);
        EXPECT_EQ(span(s.layout->getElementBoundsBelowScrollRect(window.get())), c.below);
    }
    // The horizontal units use the one-pixel strips of the base.
    s.group->setContentSize(300, 844);
    EXPECT_EQ(s.group->getHorizontalScrollPositionDelta(NavigationUnit::get_RIGHT()), 1);
    // Without a target: an empty rectangle.
    auto loose = make<VerticalLayout>();
    auto r = loose->getElementBoundsBelowScrollRect(make<Rectangle>(0, 0, 10, 10).get());
    EXPECT_TRUE(r->x == 0 && r->y == 0 && r->width == 0 && r->height == 0);
}

TEST(VerticalLayoutVirtualTest, AnEmptyVirtualStackIsItsPadding) {
    VirtualStack s(0);
    // No elements means no gaps either: the total is 0 and not one gap less.
    EXPECT_EQ(s.layout->getElementTotalSize(), 0);
    s.layout->set_padding(4);
    s.group->settle();
    EXPECT_EQ(s.group->get_contentHeight(), 8);
    EXPECT_EQ(s.group->get_measuredHeight(), 8);
    EXPECT_EQ(s.layout->startIndex, -1);
}

// The stage is shared between tests. It is cleared on both sides because a failed ASSERT leaves a
// test before its removeChild, and the group left behind would be laid out again in the next test.
class EmptiedGroupTest : public ::testing::Test {
protected:
    void SetUp() override { clearUiTestStage(); }
    void TearDown() override { clearUiTestStage(); }
};

TEST_F(EmptiedGroupTest, AScrolledClippedStackEmptiedAnswersEveryUnit) {
    // Without elements the bounds find no index: the padding strips answer, nothing throws.
    for (bool vertical : {true, false}) {
        for (bool virtualOn : {false, true}) {
            SCOPED_TRACE(testing::Message() << (vertical ? "vertical" : "horizontal") << (virtualOn ? " virtual" : ""));
            // Held by the common base, so both directions and both modes run through the same
            // steps.
            Ref<LinearLayoutBase> layout;
            if (vertical) layout = make<VerticalLayout>();
            else layout = make<HorizontalLayout>();
            layout->set_useVirtualLayout(virtualOn);
            auto g = make<Group>();
            g->set_layout(layout.get());
            for (int i = 0; i < 10; ++i) g->addElement(box(30, 30).get());
            g->set_width(100);
            g->set_height(100);
            g->set_clipAndEnableScrolling(true);
            uiTestStage()->addChild(g.get());
            settleLayout();
            auto scroll = [&](double by) {
                if (vertical) g->set_verticalScrollPosition(by);
                else g->set_horizontalScrollPosition(by);
            };
            auto delta = [&](int unit) {
                return vertical ? g->getVerticalScrollPositionDelta(unit) : g->getHorizontalScrollPositionDelta(unit);
            };
            const int back = vertical ? NavigationUnit::get_UP() : NavigationUnit::get_LEFT();
            const int units[] = {back, vertical ? NavigationUnit::get_DOWN() : NavigationUnit::get_RIGHT(),
                                 vertical ? NavigationUnit::get_PAGE_UP() : NavigationUnit::PAGE_LEFT,
                                 vertical ? NavigationUnit::get_PAGE_DOWN() : NavigationUnit::PAGE_RIGHT};
            scroll(45);
            settleLayout();
            // The group is emptied without a layout pass, so the scroll position is still 45. The
            // units are asked once in this state and once more after settling.
            g->removeAllElements();
            for (int unit : units) EXPECT_NO_THROW(delta(unit)) << unit;
            // With no padding, the leading strip lies at 0 with no height or width, so the step
            // back from 45 is -45.
            EXPECT_EQ(delta(back), -45);  // the leading padding strip takes the window home
            settleLayout();
            for (int unit : units) EXPECT_NO_THROW(delta(unit)) << unit;
            EXPECT_EQ(vertical ? g->get_contentHeight() : g->get_contentWidth(), 0);
            uiTestStage()->removeChild(g.get());
        }
    }
}

TEST_F(EmptiedGroupTest, ARangeFoundBeforeElementsWentAwayIsFoundAgain) {
    auto layout = make<VerticalLayout>();
    layout->set_useVirtualLayout(true);
    auto g = make<Group>();
    g->set_layout(layout.get());
    for (int i = 0; i < 10; ++i) g->addElement(box(30, 30).get());
    g->set_width(100);
    g->set_height(100);
    g->set_clipAndEnableScrolling(true);
    uiTestStage()->addChild(g.get());
    settleLayout();
    // Elements start every 36 pixels: the window 200 to 300 runs from element 5 (180 to 210) to
    // element 8 (288 to 318).
    g->set_verticalScrollPosition(200);  // elements 5 to 8, kept for the coming pass
    ASSERT_TRUE(layout->indexInViewCalculated);
    while (g->get_numElements() > 4) g->removeElementAt(g->get_numElements() - 1);
    // The four elements left end at 4 * 36 - 6 = 138. The kept range 5 to 8 points past them, so
    // the pass has to drop it and search again instead of fetching those elements.
    EXPECT_NO_THROW(layout->updateDisplayList(100, 100));
    EXPECT_EQ(layout->startIndex, -1);  // the window now lies below the last element
    EXPECT_FALSE(layout->indexInViewCalculated);
    uiTestStage()->removeChild(g.get());
}

using PlainGroupVirtualTest = EmptiedGroupTest;

TEST_F(PlainGroupVirtualTest, TheFiguresOfTheGroupThatMakesElementsHoldWhenItHoldsThemAll) {
    // A plain group has every element already; its table starts full of typical sizes
    // (one per element added) instead of empty, and the figures stay those of the
    // group that makes elements on demand.
    struct Case {
        const char* name;
        Ref<LayoutBase> layout;
        int count;
        double width, height, elementWidth, elementHeight;
        int start, end;
        double contentWidth, contentHeight;
        int lastX, lastY;  // position of the element at end
    };
    auto tile = make<TileLayout>();
    // The typical size fixes the tile grid. With 56 x 36 per cell, 5 columns fit into 300, and 100
    // elements make 20 rows: 5 * 56 - 6 = 274 wide and 20 * 36 - 6 = 714 high. Rows 0 to 5 touch
    // the window of 200, hence elements 0 to 29.
    tile->set_typicalLayoutRect(make<Rectangle>(0, 0, 50, 30).get());
    const Case cases[] = {
        {"vertical", make<VerticalLayout>(), 30, 100, 100, 71, 22, 0, 3, 71, 834, 0, 84},
        {"horizontal", make<HorizontalLayout>(), 10, 200, 50, 71, 40, 0, 2, 764, 40, 154, 0},
        {"tile", tile, 100, 300, 200, 50, 30, 0, 29, 274, 714, 224, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.layout->set_useVirtualLayout(true);
        auto g = make<Group>();
        // The layout is set before the elements are added, so it hears of each one and its table
        // grows along.
        g->set_layout(c.layout.get());
        std::vector<Ref<UIComponent>> elements;
        for (int i = 0; i < c.count; ++i) {
            elements.push_back(box(c.elementWidth, c.elementHeight));
            g->addElement(elements.back().get());
        }
        g->set_width(c.width);
        g->set_height(c.height);
        g->set_clipAndEnableScrolling(true);
        uiTestStage()->addChild(g.get());
        settleLayout();
        int start = -1, end = -1;
        // The tile layout is not a linear one and keeps its range in its own fields, so the cast
        // decides where the indices are read.
        if (auto* stack = dynamic_cast<LinearLayoutBase*>(c.layout.get())) {
            start = stack->startIndex;
            end = stack->endIndex;
        } else {
            start = tile->startIndex;
            end = tile->endIndex;
        }
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
        EXPECT_EQ(g->get_contentWidth(), c.contentWidth);
        EXPECT_EQ(g->get_contentHeight(), c.contentHeight);
        EXPECT_EQ(elements[size_t(c.end)]->get_x(), c.lastX);
        EXPECT_EQ(elements[size_t(c.end)]->get_y(), c.lastY);
        uiTestStage()->removeChild(g.get());
    }
}
