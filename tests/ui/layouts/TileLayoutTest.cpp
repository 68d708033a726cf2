// The tile grid: counts and cells from the space, requested counts or a square guess;
// justification that stays for the next pass; placement in the cell; the virtual range;
// scrolling by rows and columns.
#include <gtest/gtest.h>
#include <cmath>
#include "LayoutTestSupport.h"
#include "VirtualTestGroup.h"
#include "runtime/Exception.h"
#include "ui/layouts/TileLayout.h"

namespace {
// A container whose element list may hold nulls.
class ListGroup : public GroupBase {
public:
    std::vector<Ref<UIComponent>> items;
    int get_numElements() override { return int(items.size()); }
    // The index is not checked, so it must lie in the list; an entry may be null.
    ElementRef getElementAt(int index) override { return items[size_t(index)]; }
};

struct Grid {
    Ref<TileLayout> layout = make<TileLayout>();
    Ref<ListGroup> group = make<ListGroup>();
    // An alias of the group's own list, so that changes through it reach the container without any
    // notice to the layout. It must stay declared after group, which has to exist when the
    // reference is bound.
    std::vector<Ref<UIComponent>>& items = group->items;
    explicit Grid(int count, double w = 50, double h = 30) {
        for (int i = 0; i < count; ++i) items.push_back(box(w, h));
        group->set_layout(layout.get());
    }
    std::vector<double> xs(int from, int to) {
        std::vector<double> out;
        for (int i = from; i < to; ++i) out.push_back(items[size_t(i)]->get_x());
        return out;
    }
};
}  // namespace

TEST(TileLayoutTest, StartsWithTheDefaults) {
    auto l = make<TileLayout>();
    EXPECT_EQ(l->get_horizontalGap(), 6);
    EXPECT_EQ(l->get_verticalGap(), 6);
    // The gaps read as 6 although none was set; NaN in the explicit values marks them as not
    // given.
    EXPECT_TRUE(std::isnan(l->explicitHorizontalGap) && std::isnan(l->explicitVerticalGap));
    EXPECT_EQ(l->get_columnCount(), -1);
    EXPECT_EQ(l->get_rowCount(), -1);
    EXPECT_EQ(l->get_requestedColumnCount(), 0);
    EXPECT_TRUE(std::isnan(l->get_columnWidth()) && std::isnan(l->get_rowHeight()));
    EXPECT_EQ(l->get_padding(), 0);
    EXPECT_TRUE(std::isnan(l->getField("paddingTop").toNumber()));
    EXPECT_EQ(l->get_horizontalAlign(), "justify");
    EXPECT_EQ(l->get_verticalAlign(), "justify");
    EXPECT_EQ(l->get_columnAlign(), "left");
    EXPECT_EQ(l->get_rowAlign(), "top");
    EXPECT_EQ(l->get_orientation(), "rows");
    EXPECT_EQ(l->maxElementWidth, 0);
    EXPECT_EQ(l->startIndex, -1);
}

TEST(TileLayoutTest, MeasuresASquareIshGridWithoutASize) {
    for (const char* orientation : {"rows", "columns"}) {
        SCOPED_TRACE(orientation);
        Grid g(10);
        g.layout->set_orientation(orientation);
        g.layout->measure();
        // Three columns take 3 * 50 + 2 * 6 = 162 and four rows 4 * 30 + 3 * 6 = 138, the same for
        // both orientations.
        EXPECT_EQ(g.group->get_measuredWidth(), 162);
        EXPECT_EQ(g.group->get_measuredHeight(), 138);
        // Measuring leaves the counts as they were.
        EXPECT_EQ(g.layout->get_columnCount(), -1);
        // NaN for both sizes means that no space is given, so the counts come from the square
        // guess.
        g.layout->calculateRowAndColumn(NAN, NAN);
        EXPECT_EQ(g.layout->get_columnCount(), 3);
        EXPECT_EQ(g.layout->get_rowCount(), 4);
    }
}

TEST(TileLayoutTest, FillsTheSpaceRowByRowOrColumnByColumn) {
    Grid g(10);
    g.layout->updateDisplayList(300, 200);
    // Five columns need 5 * 56 - 6 = 274 and a sixth would need 330, more than 300. Ten elements
    // then take two rows.
    EXPECT_EQ(g.layout->get_columnCount(), 5);
    EXPECT_EQ(g.layout->get_rowCount(), 2);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(g.items[size_t(k)]->get_x(), 56 * (k % 5)) << k;
        EXPECT_EQ(g.items[size_t(k)]->get_y(), 36 * (k / 5)) << k;
        EXPECT_EQ(g.items[size_t(k)]->get_width(), 50);
    }
    EXPECT_EQ(g.group->get_contentWidth(), 274);
    EXPECT_EQ(g.group->get_contentHeight(), 66);

    Grid c(10);
    c.layout->set_orientation("columns");
    c.layout->updateDisplayList(300, 200);
    // Here the height sets the count: five rows need 5 * 36 - 6 = 174 and six would need 210, more
    // than 200.
    EXPECT_EQ(c.layout->get_rowCount(), 5);
    EXPECT_EQ(c.layout->get_columnCount(), 2);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(c.items[size_t(k)]->get_x(), 56 * (k / 5)) << k;
        EXPECT_EQ(c.items[size_t(k)]->get_y(), 36 * (k % 5)) << k;
    }
}

TEST(TileLayoutTest, JustifiesWithGapsOrWidthsAndKeepsTheResult) {
    Grid gap(10);
    gap.layout->set_columnAlign("justifyUsingGap");
    gap.layout->updateDisplayList(300, 200);
    // Five cells of 50 leave 50 of the 300, shared by four gaps.
    EXPECT_EQ(gap.layout->get_horizontalGap(), 12.5);
    // The steps are 62.5, and each position is rounded down: 187.5 becomes 187.
    EXPECT_EQ(gap.xs(0, 5), (std::vector<double>{0, 62, 125, 187, 250}));
    EXPECT_EQ(gap.group->get_contentWidth(), 300);

    Grid width(10);
    width.layout->set_columnAlign("justifyUsingWidth");
    width.layout->updateDisplayList(300, 200);
    // Four gaps of 6 leave 276 for five columns, 55.2 each.
    EXPECT_DOUBLE_EQ(width.layout->get_columnWidth(), 55.2);
    // Steps of 61.2 are rounded down as well: 183.6 becomes 183 and 244.8 becomes 244.
    EXPECT_EQ(width.xs(0, 5), (std::vector<double>{0, 61, 122, 183, 244}));
    EXPECT_EQ(width.items[0]->get_width(), 55);
    EXPECT_EQ(width.group->get_contentWidth(), 300);
    // Measuring changes none of the four values.
    width.layout->measure();
    EXPECT_DOUBLE_EQ(width.layout->get_columnWidth(), 55.2);
    EXPECT_TRUE(std::isnan(make<TileLayout>()->get_rowHeight()));
    Grid fresh(10);
    fresh.layout->measure();
    EXPECT_TRUE(std::isnan(fresh.layout->get_columnWidth()));

    Grid rows(10);
    rows.layout->set_rowAlign("justifyUsingGap");
    rows.layout->updateDisplayList(300, 200);
    // Two rows of 30 leave 140 of the 200 to the single gap between them, so the second row starts
    // at 30 + 140 = 170.
    EXPECT_EQ(rows.layout->get_verticalGap(), 140);
    EXPECT_EQ(rows.items[5]->get_y(), 170);
}

TEST(TileLayoutTest, AJustifiedGapStaysForTheNextCount) {
    Grid g(10);
    g.layout->set_columnAlign("justifyUsingGap");
    g.layout->updateDisplayList(320, 200);
    EXPECT_EQ(g.layout->get_columnCount(), 5);
    EXPECT_EQ(g.layout->get_horizontalGap(), 17.5);
    g.layout->updateDisplayList(280, 200);
    // The gap of 17.5 from the pass before is used for counting: five columns would need 5 * 67.5
    // - 17.5 = 320, so only four fit in 280. With a gap of 6 five need 274.
    EXPECT_EQ(g.layout->get_columnCount(), 4);  // a fresh layout would count 5
    // An explicit gap comes back after the count.
    g.layout->set_horizontalGap(6);
    // Without justification the pass keeps the gap just set instead of spreading the spare width
    // again.
    g.layout->set_columnAlign("left");
    g.layout->updateDisplayList(280, 200);
    EXPECT_EQ(g.layout->get_columnCount(), 5);
    EXPECT_EQ(g.layout->get_horizontalGap(), 6);
}

TEST(TileLayoutTest, RequestedCountsWinAndTheOtherGrows) {
    struct Case {
        int columns, rows;
        const char* orientation;
        int columnCount, rowCount;
    };
    // The count that is not kept is worked out from the ten elements, rounded up: 4 columns need 3
    // rows, 3 rows need 4 columns. A request for 12 columns is limited to the 10 elements.
    const Case cases[] = {
        {4, 0, "rows", 4, 3},
        {4, 2, "rows", 4, 3},     // the requested row count yields
        {4, 2, "columns", 5, 2},  // the requested column count yields
        {0, 3, "rows", 4, 3},
        {12, 0, "rows", 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << "x" << c.rows << " " << c.orientation);
        Grid g(10);
        g.layout->set_requestedColumnCount(c.columns);
        g.layout->set_requestedRowCount(c.rows);
        g.layout->set_orientation(c.orientation);
        g.layout->updateDisplayList(300, 200);
        EXPECT_EQ(g.layout->get_columnCount(), c.columnCount);
        EXPECT_EQ(g.layout->get_rowCount(), c.rowCount);
    }
    Grid twelve(10);
    twelve.layout->set_requestedColumnCount(12);
    twelve.layout->measure();
    // Measuring keeps the requested 12 columns although there are ten elements: 12 * 56 - 6 = 666.
    EXPECT_EQ(twelve.group->get_measuredWidth(), 666);
}

TEST(TileLayoutTest, PlacesEachElementInItsCell) {
    struct Case {
        const char* align;
        double width, percentWidth;
        double x, placedWidth;
    };
    // x is relative to the second cell, 50 wide. Centring gives (50 - 30) / 2 = 10, and (50 - 70)
    // / 2 = -10 for an element wider than its cell. A percentage overrides the width of 30, giving
    // 25, and "justify" overrides both.
    const Case cases[] = {
        {"center", 30, NAN, 10, 30}, {"right", 30, NAN, 20, 30}, {"center", 70, NAN, -10, 70},
        {"left", 30, 50, 0, 25},     {"justify", 30, 50, 0, 50}, {"contentJustify", 30, NAN, 0, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        Grid g(0);
        g.items.push_back(box(50, 30));  // the largest fixes the cell at 50 x 30
        auto e = box(c.width, 10);
        e->set_percentWidth(c.percentWidth);
        g.items.push_back(e);
        g.layout->set_horizontalAlign(c.align);
        g.layout->set_verticalAlign("top");
        g.layout->set_requestedColumnCount(2);
        // Fixes the column, because otherwise the element 70 wide would widen it.
        g.layout->set_columnWidth(50);
        g.layout->updateDisplayList(300, 200);
        EXPECT_EQ(e->get_x(), 56 + c.x);
        EXPECT_EQ(e->get_width(), c.placedWidth);
        EXPECT_EQ(e->get_y(), 0);
    }
    // Half of a 55-wide cell rounds up to 28.
    Grid g(0);
    auto half = make<UIComponent>();
    half->set_percentWidth(50);
    g.items.push_back(half);
    g.layout->set_horizontalAlign("left");
    g.layout->set_columnWidth(55);
    g.layout->set_rowHeight(20);
    g.layout->updateDisplayList(300, 200);
    EXPECT_EQ(half->get_width(), 28);
}

TEST(TileLayoutTest, ExcludedElementsLeaveNoHoleAndNullsCountButTakeNoCell) {
    Grid g(5);
    g.items[1]->set_includeInLayout(false);
    g.layout->set_requestedColumnCount(2);
    g.layout->updateDisplayList(300, 200);
    EXPECT_EQ(g.layout->get_rowCount(), 2);  // four in layout
    EXPECT_EQ(g.items[2]->get_x(), 56);       // moved up into the second cell
    EXPECT_EQ(g.items[4]->get_y(), 36);

    Grid n(5);
    n.items[1] = nullptr;
    n.layout->set_requestedColumnCount(2);
    n.layout->updateDisplayList(300, 200);
    // The null is counted, five elements in two columns making three rows, but it is skipped in
    // placing, so the four others fill only two of them.
    EXPECT_EQ(n.layout->get_rowCount(), 3);  // five cells counted
    EXPECT_EQ(n.items[2]->get_x(), 56);
    EXPECT_EQ(n.group->get_contentHeight(), 36 * 3 - 6);
}

TEST(TileLayoutTest, VirtualRangeCoversTheRowsInView) {
    auto layout = make<TileLayout>();
    layout->set_useVirtualLayout(true);
    layout->set_typicalLayoutRect(make<Rectangle>(0, 0, 50, 30).get());
    auto g = make<VirtualTestGroup>(100, [](int) { return 30.0; }, true, 50);
    g->set_layout(layout.get());
    g->set_width(300);
    g->set_height(200);
    g->set_clipAndEnableScrolling(true);
    g->settle();
    EXPECT_EQ(layout->get_columnCount(), 5);
    EXPECT_EQ(layout->get_rowCount(), 20);
    EXPECT_EQ(g->get_contentWidth(), 274);
    // 100 elements in 5 columns make 20 rows: 20 * 36 - 6 = 714.
    EXPECT_EQ(g->get_contentHeight(), 714);
    EXPECT_EQ(g->lastStart, 0);
    // Row 5 starts at 180, inside the 200 in view, and row 6 at 216, outside; six rows of five end
    // at index 29.
    EXPECT_EQ(g->lastEnd, 29);
    EXPECT_EQ(g->created, 30);

    struct Case {
        double scroll;
        int start, end, invalidations;
    };
    // Scrolled to 10 the view ends at 210, before row 6 at 216, so the range holds and nothing is
    // invalidated. At 20 it reaches 220 and row 6 joins, up to 34. At 100 rows 2 (72 to 102) to 8
    // (288 to 318) are in view, indices 10 to 44.
    const Case cases[] = {{5, 0, 29, 0}, {10, 0, 29, 0}, {20, 0, 34, 1}, {100, 10, 44, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scroll);
        g->displayListInvalidations = 0;
        g->set_verticalScrollPosition(c.scroll);
        EXPECT_EQ(g->displayListInvalidations, c.invalidations);
        EXPECT_EQ(layout->indexInViewCalculated, c.invalidations == 1);
        g->settle();
        EXPECT_EQ(layout->startIndex, c.start);
        EXPECT_EQ(layout->endIndex, c.end);
    }
    EXPECT_EQ(g->lastStart, 10);
    EXPECT_EQ(g->live.begin()->second->get_y(), 72);  // row 2

    // No size: no range and no content.
    g->set_width(0);
    g->invalidateDisplayList();
    g->settle();
    EXPECT_EQ(layout->startIndex, -1);
    EXPECT_EQ(g->get_contentWidth(), 0);
    EXPECT_EQ(g->get_contentHeight(), 0);
}

TEST(TileLayoutTest, CellsGrowUntilTheCacheIsCleared) {
    Grid g(3);
    g.items[0]->set_width(90);
    g.layout->updateDisplayList(300, 200);
    EXPECT_EQ(g.layout->get_columnWidth(), 90);
    // Removed straight from the list, so nothing tells the layout to forget the width of 90.
    g.items.erase(g.items.begin());
    g.layout->updateDisplayList(300, 200);
    EXPECT_EQ(g.layout->get_columnWidth(), 90);
    g.layout->clearVirtualLayoutCache();
    g.layout->updateDisplayList(300, 200);
    EXPECT_EQ(g.layout->get_columnWidth(), 50);
}

TEST(TileLayoutTest, ScrollsByRowsAndColumnsAndEndsInThePadding) {
    Grid g(20);
    g.layout->set_padding(4);
    g.layout->updateDisplayList(300, 200);  // 5 x 4 cells of 50 x 30, steps 56 and 36
    ASSERT_EQ(g.group->get_contentHeight(), 4 + 4 * 36 - 6 + 4);
    auto vertical = [](const Ref<Rectangle>& r) { return std::make_pair(r->get_top(), r->get_bottom()); };
    auto above = [&](double top) { return vertical(g.layout->getElementBoundsAboveScrollRect(make<Rectangle>(0, top, 100, 50).get())); };
    // The rectangle is 50 tall, so its bottom is at top + 50: 2 for -48, 50 for 0 and 150 for 100.
    auto below = [&](double top) { return vertical(g.layout->getElementBoundsBelowScrollRect(make<Rectangle>(0, top, 100, 50).get())); };
    EXPECT_EQ(above(2), std::make_pair(0.0, 4.0));        // inside the top padding
    EXPECT_EQ(above(41), std::make_pair(40.0, 70.0));     // the pixel above is in row 1
    EXPECT_EQ(above(40), std::make_pair(4.0, 34.0));      // row 1 starts at 40: row 0
    EXPECT_EQ(above(145), std::make_pair(142.0, 146.0));  // inside the bottom padding
    EXPECT_EQ(below(-48), std::make_pair(0.0, 4.0));      // the bottom inside the top padding
    EXPECT_EQ(below(0), std::make_pair(40.0, 70.0));      // row 1
    EXPECT_EQ(below(100), std::make_pair(142.0, 146.0));  // the bottom past the last row
    auto right = g.layout->getElementBoundsRightOfScrollRect(make<Rectangle>(0, 0, 100, 50).get());
    // Columns start at 4, 60 and 116, so the right edge at 100 lies in column 1, from 60 to 110.
    EXPECT_EQ(right->get_left(), 60);
    EXPECT_EQ(right->get_right(), 110);
    EXPECT_EQ(g.layout->leftEdge(-1), 0);
    EXPECT_EQ(g.layout->rightEdge(4), 4 + 224 + 50);
    EXPECT_EQ(g.layout->rightEdge(5), 282 + 4);  // limited by the content width
    // Without a target the edges that read the content fail as a null object would.
    auto loose = make<TileLayout>();
    EXPECT_THROW(loose->rightEdge(1), DynamicException);
    EXPECT_THROW(loose->getElementBoundsBelowScrollRect(make<Rectangle>().get()), DynamicException);
}

TEST(TileLayoutTest, SettersCompareAndAnnounce) {
    Grid g(2);
    auto counting = make<CountingGroup>();
    // From here the layout reports its invalidations to this group; those caused by attaching it
    // are dropped by resetCounts().
    counting->set_layout(g.layout.get());
    counting->resetCounts();
    g.layout->set_orientation("rows");
    // Both setters get the value already in force, so neither invalidates the size.
    g.layout->set_horizontalGap(6);
    EXPECT_EQ(counting->sizeInvalidations, 0);
    g.layout->set_rowAlign("justifyUsingHeight");  // alignments invalidate the size too
    EXPECT_EQ(counting->sizeInvalidations, 1);
    EventCounter gapChanged, orientationChanged;
    g.layout->addEventListener("gapChanged", gapChanged.listener);
    g.layout->addEventListener("orientationChanged", orientationChanged.listener);
    g.layout->set_verticalGap(NAN);
    g.layout->set_verticalGap(NAN);
    // NaN differs from itself, so setting it twice counts as two changes, each with an event and a
    // size invalidation: 1 + 2 = 3.
    EXPECT_EQ(gapChanged.count, 2);
    EXPECT_EQ(counting->sizeInvalidations, 3);
    EXPECT_TRUE(std::isnan(g.layout->explicitVerticalGap));
    g.layout->set_orientation("columns");
    EXPECT_EQ(orientationChanged.count, 1);
    g.layout->set_requestedColumnCount(3);
    // The request shows in the count at once, before any layout pass.
    EXPECT_EQ(g.layout->get_columnCount(), 3);
}
