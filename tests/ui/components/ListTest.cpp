// The list: presses on rows select them (ctrl toggles, shift selects a range from the
// anchor), "itemClick" for a press and release on one row, the whole selection kept in
// step with the collection, and the index and item vectors as requests.
#include <gtest/gtest.h>
#include <vector>
#include "tests/ui/components/DataGroupTestSupport.h"
#include "ui/components/List.h"
#include "ui/events/IndexChangeEvent.h"
#include "ui/events/ListEvent.h"

using namespace dgtest;

namespace {

using Indices = std::vector<int>;
using Events = std::vector<String>;

// Order is kept, and it matters: in the requests below the first entry is the one
// get_selectedIndex answers.
Ref<VectorInt> vectorOfInts(Indices items) {
    auto v = make<VectorInt>();
    v->items = std::move(items);
    return v;
}

// Each test calls show() first, then acts and compares. Selections settle in the layout pass, so
// settleLayout() comes between a request and the check of its outcome.
class ListTest : public DataGroupTestBase {
protected:
    // The list is made exactly this many rows tall, so every row is in view and can be pressed
    // without scrolling.
    static constexpr int ROWS = 12;
    Ref<ArrayCollection> items;
    Ref<List> list;
    Events events;

    void show(bool multiple) {
        items = numberedItems(ROWS);
        list = make<List>();
        list->set_itemRenderer(TestRowRenderer::staticClass());
        list->set_allowMultipleSelection(multiple);
        list->set_dataProvider(items.get());
        list->set_width(200);
        list->set_height(ROWS * TestRowRenderer::ROW_HEIGHT);
        // Attached before the first layout pass, so anything sent while the list is set up would
        // land in the log too.
        for (const char* type : {"changing", "change", "valueCommit", "itemClick"}) {
            list->addEventListener(type, make<Closure>([this](const DynArgs& a) {
                String text = a[0].as<Event>()->type;
                // Only a ListEvent adds its row and item, giving "itemClick 4 item 4"; the
                // selection events are logged by type alone.
                if (auto* e = a[0].as<ListEvent>()) text += " " + std::to_string(e->itemIndex) + " " + e->item.toString();
                events.push_back(text);
                return Dynamic();
            }));
        }
        stage()->addChild(list.get());
        settleLayout();
    }
    // The middle of the row. The list stays at the stage's origin, so this is a stage coordinate
    // as well.
    static double rowY(int row) { return row * TestRowRenderer::ROW_HEIGHT + TestRowRenderer::ROW_HEIGHT / 2; }
    // A press and release on the row with the given modifiers, then the pass.
    void press(int row, bool ctrl = false, bool shift = false) {
        stage()->setModifiers({ctrl, false, shift});
        stage()->queueMouseDown(10, rowY(row));
        stage()->queueMouseUp(10, rowY(row));
        stage()->processInput();
        // Cleared again so that a later press without arguments is a plain one.
        stage()->setModifiers({});
        settleLayout();
    }
    // In selection order, not row order: the row pressed last comes first and the shift anchor
    // last.
    Indices selected() { return list->get_selectedIndices()->items; }
    // Asks the renderers rather than the list, so it shows whether the selection has reached the
    // rows. Slots come in ascending order.
    Indices shownSelected() {
        Indices out;
        for (auto& [slot, r] : list->dataGroup->indexToRenderer)
            if (r->get_selected()) out.push_back(slot);
        return out;
    }
    // Empties the log while returning it, so each check sees only what happened since the previous
    // one.
    Events take() { return std::exchange(events, {}); }
};

TEST_F(ListTest, APressSelectsItsRowAndClicksIt) {
    show(false);
    EXPECT_TRUE(list->get_useVirtualLayout());
    EXPECT_TRUE(list->get_layout()->get_useVirtualLayout());
    press(4);
    EXPECT_EQ(list->get_selectedIndex(), 4);
    EXPECT_EQ(selected(), Indices{4});
    // The click is logged ahead of the selection events: the new selection is committed only after
    // the release has been handled.
    EXPECT_EQ(take(), (Events{"itemClick 4 item 4", "changing", "change", "valueCommit"}));
    EXPECT_EQ(shownSelected(), Indices{4});

    // The selected row again: nothing to commit.
    press(4);
    EXPECT_EQ(take(), Events{"itemClick 4 item 4"});

    EXPECT_EQ(list->get_selectedIndex(), 4);
}

TEST_F(ListTest, CtrlTogglesAndShiftSelectsFromTheAnchor) {
    show(true);
    struct Step {
        int row;
        bool ctrl, shift;
        Indices expected;
    };
    // Each step starts from the selection the previous one left. Shift 9 on [7, 3] runs from 9
    // down to the anchor 3; shift 1 then still ends at 3, since the range kept it last.
    const Step steps[] = {
        {2, false, false, {2}},
        {5, true, false, {5, 2}},
        {2, true, false, {5}},
        {5, true, false, {}},
        {3, false, false, {3}},
        {7, true, false, {7, 3}},
        {9, false, true, {9, 8, 7, 6, 5, 4, 3}},
        {1, false, true, {1, 2, 3}},
        {6, false, false, {6}},
        {6, true, true, {6}},  // shift wins over ctrl
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.row);
        press(s.row, s.ctrl, s.shift);
        EXPECT_EQ(selected(), s.expected);
        Indices shown = s.expected;
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shownSelected(), shown);
    }

    // From [7, 3]: ctrl 5 moves the anchor to 7; ctrl 7 leaves [3].
    list->set_selectedIndices(make<VectorInt>());
    settleLayout();
    press(3);
    press(7, true);
    // A toggle turns the older entries around: [7, 3] becomes [5, 3, 7], which is how the anchor
    // moves from 3 to 7.
    press(5, true);
    EXPECT_EQ(selected(), (Indices{5, 3, 7}));
    press(3);
    press(7, true);
    press(7, true);
    EXPECT_EQ(selected(), Indices{3});

    // Under requireSelection the last row stays; a plain press on it still commits.
    list->set_requireSelection(true);
    // Drops the events of the presses above, so that only the next press is compared.
    take();
    press(3, true);
    EXPECT_EQ(selected(), Indices{3});
    EXPECT_EQ(take(), (Events{"itemClick 3 item 3", "changing", "change", "valueCommit"}));

    // Without the ctrl requirement every press toggles.
    list->set_requireSelection(false);
    list->set_needCtrlDownMultipleSelection(false);
    // From [3]: 8 gives [8, 3], 10 gives [10, 3, 8], and 3 toggles itself off, leaving [8, 10].
    press(8);
    press(10);
    press(3);
    EXPECT_EQ(selected(), (Indices{8, 10}));
}

TEST_F(ListTest, AClickNeedsThePressAndTheReleaseOnTheSameRow) {
    show(false);
    stage()->queueMouseDown(10, rowY(1));
    stage()->queueMouseUp(10, rowY(2));
    stage()->processInput();
    settleLayout();
    EXPECT_EQ(take(), (Events{"changing", "change", "valueCommit"}));

    // The pointer leaves the stage while pressed: the next release clicks nothing.
    stage()->queueMouseDown(10, rowY(3));
    // Leaving drops the remembered row, so the release over row 3 finds no press to match, yet the
    // press has still moved the selection.
    stage()->queueMouseLeave();
    stage()->queueMouseUp(10, rowY(3));
    stage()->processInput();
    settleLayout();
    EXPECT_EQ(take(), (Events{"changing", "change", "valueCommit"}));
    EXPECT_EQ(list->get_mouseDownItemRenderer(), nullptr);

    // The next press starts afresh.
    press(5);
    EXPECT_EQ(take(), (Events{"itemClick 5 item 5", "changing", "change", "valueCommit"}));

    // With this off, a press and release on one row still select it but send no "itemClick".
    list->captureItemRenderer = false;
    press(6);
    EXPECT_EQ(take(), (Events{"changing", "change", "valueCommit"}));
}

TEST_F(ListTest, IndexAndItemRequestsAreCheckedAtThePass) {
    show(false);
    list->set_selectedIndices(vectorOfInts({3, 1}));
    EXPECT_EQ(list->get_selectedIndex(), 3);  // the request answers at once
    // The pass cuts the request down to its first entry, as multiple selection is off.
    settleLayout();
    EXPECT_EQ(selected(), Indices{3});

    list->set_allowMultipleSelection(true);
    // With 12 rows, 99 is out of range and dropped; the rest keep their order.
    list->set_selectedIndices(vectorOfInts({7, 1, 99}));
    settleLayout();
    EXPECT_EQ(selected(), (Indices{7, 1}));
    // Only five rows remain, so the same request now loses 7 as well and 1 becomes the selected
    // index.
    items->removeAll();
    for (int i = 0; i < 5; ++i) items->addItem(Dynamic("r" + std::to_string(i)));
    list->set_selectedIndices(vectorOfInts({7, 1, 99}));
    settleLayout();
    EXPECT_EQ(selected(), Indices{1});
    EXPECT_EQ(list->get_selectedIndex(), 1);

    list->set_selectedIndices(nullptr);
    settleLayout();
    EXPECT_TRUE(selected().empty());

    auto wanted = make<VectorObject>();
    wanted->push(Dynamic("r1"));
    wanted->push(Dynamic("r3"));
    list->set_selectedItems(wanted);
    settleLayout();
    // The indices come out in reverse of the requested items, and get_selectedItems follows the
    // indices, hence "r3" first.
    EXPECT_EQ(selected(), (Indices{3, 1}));
    auto got = list->get_selectedItems();
    ASSERT_EQ(got->length(), 2);
    EXPECT_EQ(got->items[0], Dynamic("r3"));

    // One item that is not in the collection voids the whole request, unlike a bad index, which is
    // merely left out.
    wanted->push(Dynamic("absent"));
    list->set_selectedItems(wanted);
    settleLayout();
    EXPECT_TRUE(selected().empty());

    // Without a data provider: no items, and a request of items selects nothing.
    list->set_selectedIndices(vectorOfInts({0}));
    settleLayout();
    list->set_dataProvider(nullptr);
    EXPECT_EQ(list->get_selectedItems()->length(), 0);
    list->set_selectedItems(wanted);
    EXPECT_TRUE(list->get_selectedIndices()->items.empty());
    settleLayout();
}

TEST_F(ListTest, TheWholeSelectionFollowsTheCollection) {
    show(true);
    list->set_selectedIndices(vectorOfInts({5, 2}));
    settleLayout();
    take();
    // An insertion above both rows shifts 5 and 2 to 6 and 3. The selected items are the same, so
    // only "valueCommit" is sent.
    items->addItemAt(Dynamic("new"), 1);
    settleLayout();
    EXPECT_EQ(selected(), (Indices{6, 3}));
    EXPECT_EQ(take(), Events{"valueCommit"});
    items->removeItemAt(0);
    settleLayout();
    EXPECT_EQ(selected(), (Indices{5, 2}));
    // Row 5 is itself selected and drops out; row 2 lies above it and does not move.
    items->removeItemAt(5);
    settleLayout();
    EXPECT_EQ(selected(), Indices{2});

    // The only selected row removed under requireSelection: row 0.
    list->set_requireSelection(true);
    items->removeItemAt(2);
    settleLayout();
    EXPECT_EQ(selected(), Indices{0});
    EXPECT_EQ(list->get_selectedIndex(), 0);

    // selectedIndex -1 keeps the vector; an empty vector clears it.
    list->set_requireSelection(false);
    list->set_selectedIndices(vectorOfInts({5, 2}));
    settleLayout();
    // Afterwards the index and the vector disagree, so code asking whether anything is selected
    // cannot rely on the index alone.
    list->set_selectedIndex(-1);
    settleLayout();
    EXPECT_EQ(list->get_selectedIndex(), -1);
    EXPECT_EQ(selected(), (Indices{5, 2}));
    list->set_selectedIndices(make<VectorInt>());
    settleLayout();
    EXPECT_TRUE(selected().empty());
    EXPECT_TRUE(shownSelected().empty());
}

}  // namespace
