// The horizontal row: the vertical stack with the axes exchanged, its own alignment
// literals, and a size table kept only while virtual layout is on.
#include <gtest/gtest.h>
#include <cmath>
#include "LayoutTestSupport.h"
#include "VirtualTestGroup.h"
#include "ui/core/NavigationUnit.h"
#include "ui/layouts/HorizontalLayout.h"

namespace {
// Collects one value per element, so a whole row is compared in a single check.
std::vector<double> xs(const std::vector<Ref<UIComponent>>& elements) { return each(elements, &UIComponent::get_x); }
std::vector<double> widths(const std::vector<Ref<UIComponent>>& elements) {
    return each(elements, &UIComponent::get_width);
}
// The maximum is set only when one is given, so the component otherwise keeps its own default.
Ref<UIComponent> percentBox(double percentWidth, double maxWidth = NAN) {
    auto c = make<UIComponent>();
    c->set_height(10);
    c->set_percentWidth(percentWidth);
    if (!std::isnan(maxWidth)) c->set_maxWidth(maxWidth);
    return c;
}
// The layout is attached before the elements are added, so it is in place for every one of them.
Ref<Group> rowOf(HorizontalLayout* l, const std::vector<Ref<UIComponent>>& elements) {
    auto g = make<Group>();
    g->set_layout(l);
    for (auto& e : elements) g->addElement(e.get());
    return g;
}
}  // namespace

// A start index of -1 means that no element is in view yet, and a right padding of NaN that none
// was given.
TEST(HorizontalLayoutTest, StartsWithTheVerticalDefaults) {
    auto l = make<HorizontalLayout>();
    EXPECT_EQ(l->get_horizontalAlign(), "left");
    EXPECT_EQ(l->get_verticalAlign(), "top");
    EXPECT_EQ(l->get_gap(), 6);
    EXPECT_TRUE(std::isnan(l->get_paddingRight()));
    EXPECT_EQ(l->startIndex, -1);
    EXPECT_EQ(l->get_maxElementHeight(), 0);
    EXPECT_EQ(l->getField("maxElementHeight").toNumber(), 0);
    // The exchanged axes show in the field names too: the row offers the largest height and has no
    // field for a largest width.
    EXPECT_FALSE(l->hasField("maxElementWidth"));
}

// The widths add up with two gaps of 6, 20 + 30 + 50 + 12 = 112, and the height is that of the
// tallest box.
TEST(HorizontalLayoutTest, MeasuresTheRow) {
    auto l = make<HorizontalLayout>();
    auto g = rowOf(l.get(), {box(20, 40), box(30, 80), box(50, 60)});
    l->measure();
    EXPECT_EQ(g->get_measuredWidth(), 112);
    EXPECT_EQ(g->get_measuredHeight(), 80);
}

TEST(HorizontalLayoutTest, PlacesTheRowAndAlignsEachElement) {
    struct Case {
        const char* horizontal;
        const char* vertical;
        std::vector<double> x;
        double y;
    };
    // The row takes 30 + 6 + 30 = 66 of 100. Of the 34 left over, "center" puts 17 before the
    // first element and "right" all 34, and the second element follows 36 later. Vertically 60 are
    // free, so "middle" gives 30 and "bottom" 60. In the last case each word belongs to the other
    // axis, and both fall back to the start.
    const Case cases[] = {
        {"center", "top", {17, 53}, 0},   {"right", "top", {34, 70}, 0},     {"left", "middle", {0, 36}, 30},
        {"left", "bottom", {0, 36}, 60},  {"middle", "center", {0, 36}, 0},  // each axis has its own words
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.horizontal << "/" << c.vertical);
        auto l = make<HorizontalLayout>();
        l->set_horizontalAlign(c.horizontal);
        l->set_verticalAlign(c.vertical);
        std::vector<Ref<UIComponent>> e = {box(30, 40), box(30, 40)};
        auto g = rowOf(l.get(), e);
        l->updateDisplayList(100, 100);
        EXPECT_EQ(xs(e), c.x);
        EXPECT_EQ(e[0]->get_y(), c.y);
    }
}

TEST(HorizontalLayoutTest, StretchesAndSharesTheWidth) {
    struct Case {
        const char* name;
        std::vector<Ref<UIComponent>> elements;
        const char* align;
        std::vector<double> widths;
    };
    // "justify" stretches in proportion, so widths of 10 and 30 share 100 as 25 and 75.
    // Percentages share what the fixed box leaves, 100 - 20 = 80, or 40 for each half. When one
    // half stops at its maximum of 30, the other takes the remaining 50.
    const Case cases[] = {
        {"justify", {box(10, 10), box(30, 10)}, "justify", {25, 75}},
        {"two halves", {box(20, 10), percentBox(50), percentBox(50)}, "left", {20, 40, 40}},
        {"a capped half", {box(20, 10), percentBox(50), percentBox(50, 30)}, "left", {20, 50, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = make<HorizontalLayout>();
        // Without gaps the widths alone have to fill the 100.
        l->set_gap(0);
        l->set_horizontalAlign(c.align);
        auto g = rowOf(l.get(), c.elements);
        l->updateDisplayList(100, 100);
        EXPECT_EQ(widths(c.elements), c.widths);
    }
}

TEST(HorizontalLayoutTest, ContentJustifyGivesEveryElementTheTallestHeight) {
    auto l = make<HorizontalLayout>();
    l->set_verticalAlign("contentJustify");
    // The tall box is higher than the 100 available, so the result shows that the height comes
    // from the content and not from the window.
    auto tall = box(20, 150), low = box(20, 10);
    auto g = rowOf(l.get(), {tall, low});
    l->updateDisplayList(100, 100);
    EXPECT_EQ(low->get_height(), 150);
    EXPECT_EQ(g->get_contentHeight(), 150);
    EXPECT_EQ(l->get_maxElementHeight(), 150);
}

// Each element takes 71 plus a gap of 6, so they start at 0, 77, 154 and 231. In a window of 200
// the first three are in view, and only these are created. The content width still covers all ten:
// 10 * 71 + 9 * 6 = 764.
TEST(HorizontalLayoutTest, VirtualRowEstimatesWithTheTypicalWidth) {
    auto l = make<HorizontalLayout>();
    l->set_useVirtualLayout(true);
    auto g = make<VirtualTestGroup>(10, [](int) { return 71.0; }, false);
    g->set_layout(l.get());
    g->set_width(200);
    g->set_height(50);
    g->settle();
    EXPECT_EQ(l->startIndex, 0);
    EXPECT_EQ(l->endIndex, 2);
    EXPECT_EQ(g->created, 3);
    EXPECT_EQ(g->live.at(2)->get_x(), 154);
    EXPECT_EQ(g->get_contentWidth(), 764);
    EXPECT_EQ(g->get_contentHeight(), 40);  // the tallest in view
    EXPECT_EQ(g->get_measuredWidth(), 764);
}

// Fills the table by hand and then sends the same notifications with virtual layout off and on.
// While it is off they must leave the three sizes untouched.
TEST(HorizontalLayoutTest, KeepsItsTableOnlyWhileVirtual) {
    auto l = make<HorizontalLayout>();
    l->replaceElementSizeTable(Dynamic(Array::of({10, 20, 30})));
    l->elementAdded(1);
    l->elementRemoved(0);
    l->clearVirtualLayoutCache();
    auto g = rowOf(l.get(), {});  // attaching clears only a virtual layout's cache
    EXPECT_EQ(l->elementSizeTable.sizes(), (std::vector<double>{10, 20, 30}));

    l->set_useVirtualLayout(true);
    // The new element has not been measured, so its place is filled with the typical width of 71.
    l->elementAdded(1);
    EXPECT_EQ(l->elementSizeTable.sizes(), (std::vector<double>{10, 71, 20, 30}));
    l->elementRemoved(0);
    EXPECT_EQ(l->elementSizeTable.sizes(), (std::vector<double>{71, 20, 30}));
    // Switched off, the flag is already false when the cache would be cleared: kept.
    l->set_useVirtualLayout(false);
    EXPECT_EQ(l->elementSizeTable.length(), 3);
    // Clearing takes effect only in virtual mode, so it has to be on again before the call.
    l->set_useVirtualLayout(true);
    l->clearVirtualLayoutCache();
    EXPECT_EQ(l->elementSizeTable.length(), 0);
}

TEST(HorizontalLayoutTest, StepsByElementsSidewaysAndByPixelsVertically) {
    auto l = make<HorizontalLayout>();
    l->set_paddingLeft(5);
    l->set_paddingRight(5);
    std::vector<Ref<UIComponent>> e;
    for (int i = 0; i < 10; ++i) e.push_back(box(30, 300));
    auto g = rowOf(l.get(), e);
    g->set_width(100);
    g->set_height(100);
    g->set_clipAndEnableScrolling(true);
    l->updateDisplayList(100, 100);
    ASSERT_EQ(g->get_contentWidth(), 5 + 10 * 36 - 6 + 5);  // element k at 5 + 36k

    // Takes the left edge of a window 100 wide and returns both edges of the bounds found to the
    // right.
    auto right = [&](double windowX) {
        auto r = l->getElementBoundsRightOfScrollRect(make<Rectangle>(windowX, 0, 100, 100).get());
        return std::make_pair(r->get_left(), r->get_right());
    };
    EXPECT_EQ(right(-98), std::make_pair(0.0, 5.0));       // the window ends in the left padding
    // The window covers 0 to 100 and element 2 lies from 77 to 107, so it is the first one cut
    // off.
    EXPECT_EQ(right(0), std::make_pair(77.0, 107.0));      // element 2 reaches past the window
    // The last element ends at 359, before the window's end at 365, so the answer is the right
    // padding from 359 to 364.
    EXPECT_EQ(right(265), std::make_pair(359.0, 364.0));   // past the last element
    // An element that starts exactly at the window's left edge is fully in view, so the one before
    // it is returned.
    auto left = l->getElementBoundsLeftOfScrollRect(make<Rectangle>(41, 0, 100, 100).get());
    EXPECT_EQ(left->get_left(), 5);  // at element 1's left: element 0
    EXPECT_EQ(left->get_right(), 35);
    EXPECT_EQ(left->height, 0);

    // Scrolls just far enough to show all of element 2: 107 - 100 = 7.
    EXPECT_EQ(g->getHorizontalScrollPositionDelta(NavigationUnit::get_RIGHT()), 7);
    EXPECT_EQ(g->getVerticalScrollPositionDelta(NavigationUnit::get_DOWN()), 1);
    EXPECT_EQ(g->getVerticalScrollPositionDelta(NavigationUnit::get_PAGE_DOWN()), 100);
}
