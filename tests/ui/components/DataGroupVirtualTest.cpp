// A data group under a virtual layout: renderers only for the rows in the window, parked
// when they leave it, reused last in first out, and recycled 3000 ms after the last pass
// that parked some.
#include <gtest/gtest.h>
#include "tests/ui/components/DataGroupTestSupport.h"
#include "ui/core/NavigationUnit.h"

using namespace dgtest;

namespace {

// Every active renderer is a visible child placed inside the scrolled window; the layout
// counts a row that starts right at the window's bottom edge as in view.
void expectOnlyRowsInView(DataGroup* group) {
    // The window runs from the scroll position to that plus the group's height. At position 20
    // with height 200 it is 20 to 220.
    double top = group->get_verticalScrollPosition();
    double bottom = top + group->get_height();
    for (auto& [i, r] : group->indexToRenderer) {
        // The cast gives access to the test row's own getters. A null would crash the checks
        // below, so ASSERT leaves the helper here.
        auto* row = dynamic_cast<TestRowRenderer*>(r.object());
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->get_parent(), group);
        EXPECT_TRUE(row->get_visible());
        EXPECT_EQ(row->get_itemIndex(), i);
        EXPECT_EQ(row->get_data(), group->get_dataProvider()->getItemAt(i));
        // The two edges are treated differently. With the window at 20 to 220 and rows 20 high,
        // row 0 ends at exactly 20 and fails the strict test, so it must be gone, while row 11
        // starts at 220 and is still allowed.
        EXPECT_GT(row->get_y() + row->get_height(), top) << "row " << i;
        EXPECT_LE(row->get_y(), bottom) << "row " << i;
    }
}

// Parking hides a row but leaves it a child of the group, so the invisible children are the parked
// ones. This counts them from the display list, independently of the group's own
// parkedRendererCount().
int parkedChildren(DataGroup* group) {
    int n = 0;
    for (int i = 0; i < group->get_numChildren(); ++i) n += !group->getChildAt(i)->get_visible();
    return n;
}

}  // namespace

class DataGroupVirtualTest : public DataGroupTestBase {
protected:
    // Runs the frames that fire due timers after moving the clock.
    static void waitMs(double ms) {
        // The clock is the manual one set in SetUp, so no real time passes. Moving it fires
        // nothing by itself; the timers run in the frame that follows.
        KitClock::advance(ms);
        stage()->frame();
    }
};

// Builds the group by hand instead of through shownGroup(), because the log has to listen before
// the first layout pass creates any row.
TEST_F(DataGroupVirtualTest, OnlyTheRowsInViewGetRenderersTheTypicalOneFirst) {
    auto items = numberedItems(1000);
    auto group = make<DataGroup>();
    RendererEventLog log;
    log.listen(group.get());
    group->set_itemRenderer(TestRowRenderer::staticClass());
    group->set_layout(virtualLayout().get());
    group->set_dataProvider(items.get());
    group->set_width(200);
    group->set_height(200);
    group->set_clipAndEnableScrolling(true);
    stage()->addChild(group.get());
    settleLayout();

    EXPECT_EQ(group->get_numElements(), 1000);
    // Rows 0 to 9 fill the window, row 10 starts at its bottom edge.
    EXPECT_EQ(group->indexToRenderer.size(), 11u);
    // The active rows are kept in index order, so the front and back entries give the first and
    // last row of the window.
    EXPECT_EQ(group->indexToRenderer.front().first, 0);
    EXPECT_EQ(group->indexToRenderer.back().first, 10);
    // The renderer measured for the typical row became the first row: no extra one made.
    EXPECT_EQ(TestRowRenderer::made, 11);
    EXPECT_EQ(group->recycledRendererCount(), 0);
    Rectangle* typicalLayoutRect = group->getField("_typicalLayoutRect").as<Rectangle>();
    ASSERT_NE(typicalLayoutRect, nullptr);
    EXPECT_EQ(typicalLayoutRect->height, TestRowRenderer::ROW_HEIGHT);
    EXPECT_EQ(log.count("rendererAdd"), 11);
    // The first add event belongs to the renderer that ends up in slot 0: the one made to measure
    // the typical row is put to use there and not thrown away.
    EXPECT_EQ(log.entries[0].renderer, rowAt(group.get(), 0));
    EXPECT_EQ(group->get_numChildren(), 11);
    // The content height covers all 1000 items although 11 have rows: the others are counted at
    // the typical row's height.
    EXPECT_EQ(group->get_contentHeight(), 1000 * TestRowRenderer::ROW_HEIGHT);
    Ref<VectorInt> inView = group->getElementIndicesInView();
    EXPECT_EQ(inView.get(), group->virtualRendererIndices.get());  // the list itself
    EXPECT_EQ(inView->items, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    expectOnlyRowsInView(group.get());
}

// Scrolling by 20 moves the window to 20 to 220. Row 0 now ends at the top edge and leaves, and
// row 11 starts at the bottom edge and enters, so one renderer is freed and one is needed in the
// same pass.
TEST_F(DataGroupVirtualTest, ScrollingOneRowReusesTheRowThatLeftWithoutAnEventOrTimer) {
    auto group = shownGroup(numberedItems(1000), virtualLayout());
    TestRowRenderer* top = rowAt(group.get(), 0);
    RendererEventLog log;
    log.listen(group.get());

    group->set_verticalScrollPosition(TestRowRenderer::ROW_HEIGHT);
    settleLayout();

    // The reused row stayed a child of the group throughout, so there is nothing to announce.
    EXPECT_EQ(log.count("rendererAdd"), 0);
    EXPECT_EQ(TestRowRenderer::made, 11);
    EXPECT_EQ(group->getElementAt(0).get(), nullptr);
    EXPECT_EQ(rowAt(group.get(), 11), top);
    EXPECT_EQ(top->get_label(), "item 11");
    EXPECT_EQ(top->get_itemIndex(), 11);
    EXPECT_EQ(group->parkedRendererCount(), 0);
    // The parked row was taken again before the pass ended. With nothing left parked, no clean-up
    // countdown is started.
    EXPECT_EQ(group->cleanTimer, nullptr);
    expectOnlyRowsInView(group.get());
}

TEST_F(DataGroupVirtualTest, ParkedRowsGoToTheRecyclerThreeSecondsAfterTheLastPassThatParked) {
    auto group = shownGroup(numberedItems(1000), virtualLayout());
    // Rows 6 to 10 are noted now, because their slots are empty once the group shrinks and rowAt()
    // can no longer find them.
    std::vector<Object*> lowerHalf;
    for (int i = 6; i < 11; ++i) lowerHalf.push_back(rowAt(group.get(), i));

    // At height 100, rows 0 to 4 fill the window and row 5 starts at its bottom edge, so 6 of the
    // 11 stay active and 5 are parked.
    group->set_height(100);
    settleLayout();
    EXPECT_EQ(group->indexToRenderer.size(), 6u);
    EXPECT_EQ(group->parkedRendererCount(), 5);
    EXPECT_EQ(parkedChildren(group.get()), 5);  // hidden, still children
    EXPECT_EQ(group->get_numChildren(), 11);
    ASSERT_NE(group->cleanTimer, nullptr);
    EXPECT_TRUE(group->cleanTimer->get_running());

    // The first countdown would end at 3000 ms. Parking another row at 2000 moves the end to 5000,
    // so the check at 4000 still finds all six parked, as does the one at 4999, and the last
    // millisecond clears them together.
    waitMs(2000);
    group->set_height(80);  // one more row parked: the countdown starts over
    settleLayout();
    EXPECT_EQ(group->parkedRendererCount(), 6);
    waitMs(2000);
    EXPECT_EQ(group->parkedRendererCount(), 6);
    waitMs(999);
    EXPECT_EQ(group->parkedRendererCount(), 6);
    waitMs(1);
    EXPECT_EQ(group->parkedRendererCount(), 0);
    EXPECT_EQ(group->recycledRendererCount(), 6);
    // The rows left are 0 to 4: at height 80 row 4 starts right at the bottom edge. The recycled
    // six are no longer children, unlike the parked ones.
    EXPECT_EQ(group->get_numChildren(), 5);
    for (Object* o : lowerHalf) {
        auto* row = dynamic_cast<TestRowRenderer*>(o);
        EXPECT_EQ(row->get_parent(), nullptr);
        // Rows are made visible again on their way to the recycler, so one taken back later does
        // not come up hidden.
        EXPECT_TRUE(row->get_visible());
    }

    // Growing again takes the recycled rows back before making any.
    RendererEventLog log;
    log.listen(group.get());
    group->set_height(200);
    settleLayout();
    EXPECT_EQ(TestRowRenderer::made, 11);
    // Unlike a parked row, a recycled one has left the group, so taking it back counts as an
    // addition and sends the event. Five rows were still active and eleven are needed, which gives
    // six events.
    EXPECT_EQ(log.count("rendererAdd"), 6);
    EXPECT_EQ(group->recycledRendererCount(), 0);
    expectOnlyRowsInView(group.get());
}

// Checks the group twice: straight after the collection changes, when the indices must already be
// shifted, and again after the layout pass that refills the window.
TEST_F(DataGroupVirtualTest, InsertingBeforeTheWindowShiftsIndicesAndMakesNothing) {
    auto items = numberedItems(1000);
    auto group = shownGroup(items, virtualLayout());
    group->set_verticalScrollPosition(100 * TestRowRenderer::ROW_HEIGHT);
    settleLayout();
    TestRowRenderer* row100 = rowAt(group.get(), 100);
    ASSERT_NE(row100, nullptr);
    int made = TestRowRenderer::made;
    RendererEventLog log;
    log.listen(group.get());

    // No layout pass runs between this call and the checks below, so they see what the group does
    // in answer to the collection's change alone.
    items->addItemAt(Dynamic("new"), 5);

    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(TestRowRenderer::made, made);
    // The active rows moved from slots 100 to 110 up to 101 to 111, which leaves slot 100 empty
    // until the next layout pass.
    EXPECT_EQ(group->getElementAt(100).get(), nullptr);
    EXPECT_EQ(rowAt(group.get(), 101), row100);
    EXPECT_EQ(row100->get_itemIndex(), 101);
    EXPECT_EQ(row100->get_data(), Dynamic("item 100"));
    EXPECT_EQ(group->virtualRendererIndices->items.front(), 101);
    // The scroll position has not changed, so index 100 is needed again and row 111 is out of
    // view. The pass gives the renderer of the one to the other, and none is made.
    settleLayout();
    EXPECT_EQ(TestRowRenderer::made, made);
    expectOnlyRowsInView(group.get());
}

TEST_F(DataGroupVirtualTest, RemovingAnItemInViewRecyclesItsRowAtOnceAndOneOutOfViewHasNoRow) {
    auto items = numberedItems(1000);
    auto group = shownGroup(items, virtualLayout());
    TestRowRenderer* row3 = rowAt(group.get(), 3);
    TestRowRenderer* row4 = rowAt(group.get(), 4);
    RendererEventLog log;
    log.listen(group.get());

    // The removed item's row goes straight to the recycler without being parked first, so there is
    // no waiting time and the remove event comes within this call.
    items->removeItemAt(3);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].type, "rendererRemove");
    EXPECT_EQ(log.entries[0].renderer, row3);
    EXPECT_EQ(log.entries[0].data, Dynamic("item 3"));
    EXPECT_EQ(row3->get_parent(), nullptr);
    EXPECT_EQ(group->recycledRendererCount(), 1);
    EXPECT_EQ(group->parkedRendererCount(), 0);
    // The rows behind the gap keep their renderers and move down one slot, with their itemIndex
    // updated to match.
    EXPECT_EQ(rowAt(group.get(), 3), row4);
    EXPECT_EQ(row4->get_itemIndex(), 3);

    // An item without a row still sends a remove event, with a null renderer. Item 3 is already
    // gone, so index 900 now holds "item 901".
    items->removeItemAt(900);
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[1].renderer, nullptr);
    EXPECT_EQ(log.entries[1].index, 900);
    EXPECT_EQ(log.entries[1].data, Dynamic("item 901"));
    // After the first removal the window is one row short at its lower end. The recycled row fills
    // that place, so the count of rows made stays at 11.
    settleLayout();
    expectOnlyRowsInView(group.get());
    EXPECT_EQ(TestRowRenderer::made, 11);
}

TEST_F(DataGroupVirtualTest, SwitchingToVirtualRecyclesAllAndMakesOnlyTheRowsInView) {
    auto items = numberedItems(50);
    auto group = shownGroup(items);  // the default stack, not virtual
    EXPECT_EQ(group->get_numChildren(), 50);
    // One more renderer is made than there are children. It is not lost: after the switch below,
    // 11 active and 40 recycled rows add up to the same 51.
    EXPECT_EQ(TestRowRenderer::made, 51);

    // The change of mode gives up all the rows first and then takes 11 back from the recycler.
    // They are not parked, so the other 40 are in the recycler at once.
    group->get_layout()->set_useVirtualLayout(true);
    settleLayout();

    EXPECT_EQ(group->indexToRenderer.size(), 11u);
    EXPECT_EQ(group->get_numChildren(), 11);
    EXPECT_EQ(TestRowRenderer::made, 51);  // all from the recycler
    EXPECT_EQ(group->recycledRendererCount(), 40);
    expectOnlyRowsInView(group.get());

    // And back: every item gets a row again.
    group->get_layout()->set_useVirtualLayout(false);
    settleLayout();
    EXPECT_EQ(group->get_numChildren(), 50);
    EXPECT_EQ(TestRowRenderer::made, 51);
}

// The refresh itself parks all the rows; the layout pass after it resets the scroll position and
// fills the window from them. The checks before and after settleLayout() keep these two steps
// apart.
TEST_F(DataGroupVirtualTest, ARefreshParksTheRowsScrollsHomeAndTakesThemBack) {
    auto items = numberedItems(1000);
    auto group = shownGroup(items, virtualLayout());
    group->set_verticalScrollPosition(400);
    settleLayout();
    RendererEventLog log;
    log.listen(group.get());

    // Reversing the array underneath the collection sends no event, so the group learns of the new
    // order from refresh().
    std::reverse(items->get_source()->items.begin(), items->get_source()->items.end());
    items->refresh();
    EXPECT_EQ(group->parkedRendererCount(), 11);
    EXPECT_TRUE(group->indexToRenderer.empty());
    settleLayout();

    EXPECT_EQ(group->get_verticalScrollPosition(), 0);
    EXPECT_EQ(log.count("rendererAdd"), 0);
    // Parked rows stay children while they wait, so a full refresh passes without a single add or
    // remove event.
    EXPECT_EQ(log.count("rendererRemove"), 0);
    // Every row in view came from the parked ones; the rest wait for the clean-up.
    EXPECT_GE(group->indexToRenderer.size(), 10u);
    // Active and parked rows together are still the original 11, so none went to the recycler and
    // none was made.
    EXPECT_EQ(group->parkedRendererCount() + int(group->indexToRenderer.size()), 11);
    EXPECT_EQ(rowAt(group.get(), 0)->get_label(), "item 999");
    expectOnlyRowsInView(group.get());
}

TEST_F(DataGroupVirtualTest, VirtualLookupsOutsideTheItemsAnswerNull) {
    auto group = make<DataGroup>();
    group->set_layout(virtualLayout().get());
    // A group with no data answers with an empty list, not null, so a caller can loop over the
    // result without a check.
    Ref<VectorInt> before = group->getElementIndicesInView();
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->length(), 0);
    EXPECT_EQ(group->getVirtualElementAt(0).get(), nullptr);  // no collection

    auto items = numberedItems(20);
    group->set_itemRenderer(TestRowRenderer::staticClass());
    group->set_dataProvider(items.get());
    group->set_height(100);
    stage()->addChild(group.get());
    settleLayout();
    // Taken before the lookups outside the range, to show that they add no child on the way to
    // answering null.
    int children = group->get_numChildren();
    EXPECT_EQ(group->getVirtualElementAt(-1).get(), nullptr);
    // With 20 items the last valid index is 19, so 20 is the first one past the end.
    EXPECT_EQ(group->getVirtualElementAt(20).get(), nullptr);
    EXPECT_EQ(group->get_numChildren(), children);
    // Inside the items but outside the window, a row is made on demand and filled.
    auto far = group->getVirtualElementAt(15);
    ASSERT_TRUE(far);
    EXPECT_EQ(dynamic_cast<TestRowRenderer*>(far.object())->get_label(), "item 15");
    // The row made on demand stays in its slot, so asking again before the next layout pass gives
    // the same renderer.
    EXPECT_EQ(group->getVirtualElementAt(15).object(), far.object());
}

TEST_F(DataGroupVirtualTest, AMillionItemsScrollWithOnlyTheVisibleRowsInMemory) {
    constexpr int kItems = 1000000;
    constexpr int kRows = 30;  // 600 / 20
    auto items = numberedItems(kItems);
    auto group = make<DataGroup>();
    RendererEventLog log;
    log.listen(group.get());
    group->set_itemRenderer(TestRowRenderer::staticClass());
    group->set_layout(virtualLayout().get());
    group->set_dataProvider(items.get());
    group->set_width(400);
    group->set_height(600);
    group->set_clipAndEnableScrolling(true);
    stage()->addChild(group.get());
    settleLayout();

    EXPECT_EQ(group->get_numElements(), kItems);
    EXPECT_EQ(group->get_contentHeight(), kItems * TestRowRenderer::ROW_HEIGHT);
    // The number made for the first screen is the baseline for the whole test: row 30 starts at
    // the bottom edge, so it may be at most 31. Whatever happens afterwards, this number must not
    // grow.
    int firstScreen = TestRowRenderer::made;
    EXPECT_LE(firstScreen, kRows + 1);
    EXPECT_EQ(log.count("rendererAdd"), firstScreen);
    expectOnlyRowsInView(group.get());

    // Run after each kind of movement. Unchanged totals for rows made and add events show that the
    // move was served by rows already in the group; the looser limits on children and slots leave
    // room for the edge row.
    auto check = [&](const char* where) {
        SCOPED_TRACE(where);
        EXPECT_LE(group->get_numChildren(), kRows + 2);
        EXPECT_LE(group->indexToRenderer.size(), size_t(kRows + 1));
        EXPECT_EQ(TestRowRenderer::made, firstScreen);
        EXPECT_EQ(log.count("rendererAdd"), firstScreen);
        expectOnlyRowsInView(group.get());
    };
    for (int page = 0; page < 200; ++page) {
        // The delta is relative to the current position, so it is added to it. One page is 600, or
        // 30 rows: the first step ends with row 30 at the top, and the 200th with row 6000.
        group->set_verticalScrollPosition(group->get_verticalScrollPosition() +
                                          group->getVerticalScrollPositionDelta(NavigationUnit::get_PAGE_DOWN()));
        settleLayout();
        ASSERT_EQ(group->indexToRenderer.front().first, (page + 1) * kRows) << "page " << page;
    }
    check("after 200 pages");

    group->set_verticalScrollPosition(group->get_verticalScrollPosition() +
                                      group->getVerticalScrollPositionDelta(NavigationUnit::get_END()));
    settleLayout();
    EXPECT_EQ(group->indexToRenderer.back().first, kItems - 1);
    EXPECT_EQ(rowAt(group.get(), kItems - 1)->get_label(), "item 999999");
    check("at the end");

    // This jumps back by less than a screenful of thousands of rows but by more than a window, so
    // no row can keep its index and all of them are refilled.
    group->set_verticalScrollPosition(999000 * TestRowRenderer::ROW_HEIGHT);
    settleLayout();
    EXPECT_EQ(group->indexToRenderer.front().first, 999000);
    check("near item 999000");

    // Changes far from the window cost nothing visible and keep the window right.
    items->addItemAt(Dynamic("front"), 0);
    items->removeItemAt(10);
    settleLayout();
    check("after changes far above");
}

TEST_F(DataGroupVirtualTest, ARendererSkinNameReachesActiveAndParkedRowsThatHaveNone) {
    auto items = numberedItems(100);
    auto group = make<DataGroup>();
    group->set_itemRendererSkinName(Dynamic("first"));  // before initialisation: only new rows
    // No row exists yet, so there is nothing to bring up to date and the change flag stays down.
    // The name is handed to each row as it is made.
    EXPECT_FALSE(group->getField("itemRendererSkinNameChange").toBool());
    group->set_itemRenderer(TestRowRenderer::staticClass());
    group->set_layout(virtualLayout().get());
    group->set_dataProvider(items.get());
    group->set_height(200);
    stage()->addChild(group.get());
    settleLayout();
    for (auto& [i, r] : group->indexToRenderer)
        EXPECT_EQ(dynamic_cast<TestRowRenderer*>(r.object())->get_skinName(), Dynamic("first"));

    // Half the rows parked, one row with a skin of its own.
    group->set_height(100);
    settleLayout();
    // The rest of the test takes the first entry of freeRenderers, so it stops here if nothing is
    // parked.
    ASSERT_EQ(group->parkedRendererCount(), 5);
    TestRowRenderer* own = rowAt(group.get(), 1);
    // A null name counts as having none, so this row and the parked one below should receive the
    // next name, while the row named "mine" should not.
    own->set_skinName(Dynamic());
    TestRowRenderer* other = rowAt(group.get(), 2);
    other->set_skinName(Dynamic("mine"));
    auto* parked = dynamic_cast<TestRowRenderer*>(group->freeRenderers.begin()->second.front().object());
    parked->set_skinName(Dynamic());
    group->set_itemRendererSkinName(Dynamic("second"));
    // The setter just notes the change. Rows receive the name when the properties are validated,
    // so this one still has none.
    EXPECT_EQ(own->get_skinName(), Dynamic());  // at the next properties pass
    settleLayout();
    EXPECT_EQ(own->get_skinName(), Dynamic("second"));
    EXPECT_EQ(other->get_skinName(), Dynamic("mine"));
    EXPECT_EQ(parked->get_skinName(), Dynamic("second"));
    EXPECT_FALSE(parked->get_visible());
    // Row 0 got "first" from the group, not from the test, but a name it already has is kept all
    // the same.
    EXPECT_EQ(rowAt(group.get(), 0)->get_skinName(), Dynamic("first"));
}

// Each position outside the normal range is followed by a jump back to row 5000, so every case
// starts from the same full window and any row made too many shows up in the count.
TEST_F(DataGroupVirtualTest, ScrollingPastTheEndMakesNoRowsBeyondTheWindowAndScrollingBackShowsTheRightOnes) {
    constexpr int kItems = 10000;
    constexpr int kRows = 10;  // 200 / 20
    constexpr double kContent = kItems * TestRowRenderer::ROW_HEIGHT;
    auto group = shownGroup(numberedItems(kItems), virtualLayout());
    ASSERT_EQ(group->get_contentHeight(), kContent);

    struct Case {
        const char* name;
        double position;
        int lastRowsShown;  // rows at the end still in the window (-1: not checked)
    };
    // The content is 200000 high. At 199820 the window begins with row 9991, which leaves 9 rows;
    // at 199900 it begins with row 9995, which leaves 5.
    const Case cases[] = {
        {"a row past the last full page", kContent - 200 + 20, kRows - 1},
        {"half a window before the end", kContent - 100, kRows / 2},
        {"right at the end", kContent, -1},
        {"a page past the end", kContent + 200, 0},
        {"far past the end", 1e12, 0},
        {"infinity", INFINITY, 0},
        {"not a number", NAN, 0},
        {"far above the top", -1e12, 0},
        {"minus infinity", -INFINITY, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        group->set_verticalScrollPosition(c.position);
        settleLayout();
        // The layout must not make rows for the empty space past the end, however far out the
        // position is.
        EXPECT_LE(TestRowRenderer::made, kRows + 2);
        EXPECT_LE(group->get_numChildren(), kRows + 2);
        EXPECT_LE(group->indexToRenderer.size(), size_t(kRows + 2));
        if (c.lastRowsShown >= 0) {
            EXPECT_EQ(group->indexToRenderer.size(), size_t(c.lastRowsShown));
        }
        // With no rows shown there is no front or back entry to read, so the zero cases stop at
        // the size check.
        if (c.lastRowsShown > 0) {
            EXPECT_EQ(group->indexToRenderer.front().first, kItems - c.lastRowsShown);
            EXPECT_EQ(group->indexToRenderer.back().first, kItems - 1);
        }
        // Comparing row positions with NaN or an infinity says nothing useful, so those cases are
        // checked by index and data alone.
        if (std::isfinite(c.position)) expectOnlyRowsInView(group.get());
        expectRowsNumbered(group.get());

        group->set_verticalScrollPosition(5000 * TestRowRenderer::ROW_HEIGHT);
        settleLayout();
        ASSERT_FALSE(group->indexToRenderer.empty());
        EXPECT_EQ(group->indexToRenderer.front().first, 5000);
        EXPECT_EQ(group->indexToRenderer.back().first, 5000 + kRows);
        EXPECT_EQ(rowAt(group.get(), 5000)->get_label(), "item 5000");
        // Exactly 11 after every case: the window emptied by the last position is refilled from
        // rows it gave up, not from new ones.
        EXPECT_EQ(TestRowRenderer::made, kRows + 1);
        expectOnlyRowsInView(group.get());
        expectRowsNumbered(group.get());
    }

    // A last return to the top, where the rows must again be 0 to 10 with nothing new made.
    group->set_verticalScrollPosition(0);
    settleLayout();
    EXPECT_EQ(group->indexToRenderer.front().first, 0);
    EXPECT_EQ(group->indexToRenderer.back().first, kRows);
    EXPECT_EQ(rowAt(group.get(), 0)->get_label(), "item 0");
    EXPECT_EQ(TestRowRenderer::made, kRows + 1);
    expectOnlyRowsInView(group.get());
}
