// A data group without virtual layout: one renderer per item, kept in step with every kind
// of collection change, recycled per class and never destroyed.
#include <gtest/gtest.h>
#include <algorithm>
#include "kit/display/Error.h"
#include "runtime/Exception.h"
#include "tests/ui/components/DataGroupTestSupport.h"
#include "ui/components/IItemRendererOwner.h"
#include "ui/events/CollectionEvent.h"

using namespace dgtest;

namespace {

// Fills every renderer itself, as a list does, and counts the fills.
class TestOwner : public Object, public virtual IItemRendererOwner {
public:
    // Index and item of each call, in order, so a test can count how often the group asked for a
    // fill.
    std::vector<std::pair<int, Dynamic>> fills;
    // Changes the item while filling, as a renderer owner may.
    Ref<ArrayCollection> touchWhileFilling;
    // Sets index, label and data but not the row's owner, which lets a test tell these fills from
    // the group's own. The update is announced last, from inside the fill, so it reaches the group
    // while it is still busy with this row.
    IItemRenderer* updateRenderer(IItemRenderer* renderer, int itemIndex, const Dynamic& data) override {
        fills.emplace_back(itemIndex, data);
        renderer->set_itemIndex(itemIndex);
        renderer->set_label("#" + std::to_string(itemIndex));
        renderer->set_data(data);
        if (touchWhileFilling) touchWhileFilling->itemUpdated(data);
        return renderer;
    }
};

// Each outcome gives its own string, so a failed comparison shows whether nothing was thrown,
// something other than an Error, or an Error with the wrong message. Exceptions of other types
// pass through.
String thrownMessage(const std::function<void()>& f) {
    try {
        f();
    } catch (const DynamicException& e) {
        if (auto* err = e.value().as<Error>()) return err->message;
        return "not an Error: " + e.value().toString();
    }
    return "nothing thrown";
}

// Takes the plain object a log entry or a row gives. Null and objects that are not on the display
// list count as no child.
bool isChildOf(Object* o, DataGroup* group) {
    auto* d = dynamic_cast<DisplayObject*>(o);
    return d && d->get_parent() == group;
}

}  // namespace

class DataGroupTest : public DataGroupTestBase {};

TEST_F(DataGroupTest, AFullBuildFillsOneRowPerItemUnderTheDefaultStack) {
    auto items = numberedItems(5);
    items->replaceItemAt(Dynamic(), 4);  // a null item shows one space
    auto group = make<DataGroup>();
    RendererEventLog log;
    // Listening starts before the group has items or a stage, so the adds of the very first build
    // are in the log.
    log.listen(group.get());
    group->set_itemRenderer(TestRowRenderer::staticClass());
    group->set_dataProvider(items.get());
    group->set_width(200);
    group->set_height(200);
    stage()->addChild(group.get());
    settleLayout();

    // No layout was given, so the group has to make its own: a vertical stack without gaps that
    // stretches the rows to its width.
    auto* layout = dynamic_cast<VerticalLayout*>(group->get_layout());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->get_gap(), 0);
    EXPECT_EQ(layout->get_horizontalAlign(), "contentJustify");

    EXPECT_EQ(group->get_numElements(), 5);
    // Must hold before the loop, which indexes the log entries by row.
    ASSERT_EQ(log.count("rendererAdd"), 5);
    for (int i = 0; i < 5; ++i) {
        TestRowRenderer* row = rowAt(group.get(), i);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(log.entries[size_t(i)].renderer, row);
        EXPECT_EQ(log.entries[size_t(i)].index, i);
        // The add event comes after the row joined the group, so a listener can already use the
        // row in place.
        EXPECT_TRUE(log.entries[size_t(i)].wasChild);
        EXPECT_EQ(row->get_itemIndex(), i);
        EXPECT_EQ(row->lastOwner, group.get());
        // Owner first, then index, label and data, in that order.
        EXPECT_EQ(row->writes, (std::vector<String>{"owner", "itemIndex", "label", "data"}));
        EXPECT_EQ(row->get_y(), i * TestRowRenderer::ROW_HEIGHT);
        EXPECT_EQ(row->get_width(), 200);  // justified to the group's width
    }
    EXPECT_EQ(rowAt(group.get(), 2)->get_label(), "item 2");
    // The null put in at index 4 shows as one space rather than an empty string.
    EXPECT_EQ(rowAt(group.get(), 4)->get_label(), " ");
    // The typical row was measured with one more renderer, which waits in the recycler.
    EXPECT_EQ(TestRowRenderer::made, 6);
    // Six made less five shown leaves the one used for measuring. It is no longer a child either,
    // so the child count below equals the item count.
    EXPECT_EQ(group->recycledRendererCount(), 1);
    EXPECT_EQ(group->get_numChildren(), 5);
    // Five rows of height 20, with no gaps.
    EXPECT_EQ(group->get_contentHeight(), 100);
}

TEST_F(DataGroupTest, InsertingAnItemMakesOneRowAndRenumbersTheRowsBehindIt) {
    auto items = numberedItems(6);
    auto group = shownGroup(items);
    TestRowRenderer* oldThird = rowAt(group.get(), 2);
    RendererEventLog log;
    log.listen(group.get());

    // The group answers the collection's event at once. The log, the labels and the indices are
    // checked without a layout pass; only the positions need one.
    items->addItemAt(Dynamic("new"), 2);

    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].type, "rendererAdd");
    EXPECT_EQ(log.entries[0].index, 2);
    EXPECT_EQ(log.entries[0].data, Dynamic("new"));
    TestRowRenderer* inserted = rowAt(group.get(), 2);
    EXPECT_EQ(log.entries[0].renderer, inserted);
    EXPECT_EQ(inserted->get_label(), "new");
    // The row that stood at 2 moves to 3 as the same object; it is renumbered, not rebuilt.
    EXPECT_EQ(rowAt(group.get(), 3), oldThird);
    expectRowsNumbered(group.get());
    EXPECT_EQ(rowAt(group.get(), 6)->get_itemIndex(), 6);
    // The recycled typical row served the insertion: nothing new was made.
    EXPECT_EQ(TestRowRenderer::made, 7);
    // Positions follow only now: the new row goes to 2 × 20 = 40, the old one from 40 to 60.
    settleLayout();
    EXPECT_EQ(inserted->get_y(), 2 * TestRowRenderer::ROW_HEIGHT);
    EXPECT_EQ(oldThird->get_y(), 3 * TestRowRenderer::ROW_HEIGHT);
}

TEST_F(DataGroupTest, RemovingTwoItemsTakesTheLastFirstAndRecyclesEachAfterItsEvent) {
    auto items = numberedItems(9);
    auto group = shownGroup(items);
    TestRowRenderer* fifth = rowAt(group.get(), 5);
    TestRowRenderer* sixth = rowAt(group.get(), 6);
    RendererEventLog log;
    log.listen(group.get());

    // One "remove" of two items, as a collection that removes a range sends it.
    auto& source = items->get_source()->items;
    // The removed items must be copied before the erase, since the event has to carry them and the
    // source no longer holds them afterwards.
    auto removed = make<Array>(std::vector<Dynamic>{source[5], source[6]});
    // Erasing in the source array bypasses the collection, which therefore sends nothing itself;
    // the one event for both items is sent by hand below.
    source.erase(source.begin() + 5, source.begin() + 7);
    items->dispatchCoEvent("remove", 5, -1, removed);

    // Starting from the back keeps the index of the remaining row valid: with 6 gone, row 5 is
    // still at 5. In the other order the second row would have slid to 5 before its turn.
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[0].type, "rendererRemove");
    EXPECT_EQ(log.entries[0].renderer, sixth);
    EXPECT_EQ(log.entries[0].index, 6);
    EXPECT_EQ(log.entries[0].data, Dynamic("item 6"));
    EXPECT_EQ(log.entries[1].renderer, fifth);
    EXPECT_EQ(log.entries[1].index, 5);
    // The event comes first, the recycling after it.
    EXPECT_TRUE(log.entries[0].wasChild);
    EXPECT_TRUE(log.entries[1].wasChild);
    // By now both rows have left the group, although each was still a child when its event was
    // sent.
    EXPECT_FALSE(isChildOf(fifth, group.get()));
    EXPECT_FALSE(isChildOf(sixth, group.get()));
    // A recycled row gives up its owner, so it does not keep pointing at a group that no longer
    // shows it.
    EXPECT_EQ(fifth->lastOwner, nullptr);
    // The measuring row plus the two removed ones.
    EXPECT_EQ(group->recycledRendererCount(), 3);
    EXPECT_EQ(rowAt(group.get(), 5)->get_label(), "item 7");
    expectRowsNumbered(group.get());
    EXPECT_EQ(group->get_numChildren(), 7);
}

TEST_F(DataGroupTest, MovesReplacementsAndUpdatesTouchOnlyTheirRows) {
    auto items = numberedItems(8);
    auto group = shownGroup(items);
    RendererEventLog log;
    log.listen(group.get());

    // Move 0 → 3: the row leaves, and the recycler gives it back at 3.
    TestRowRenderer* first = rowAt(group.get(), 0);
    // The collection reports one move, which the group carries out as a removal and an insertion.
    // The recycler then holds the measuring row and this one, and it is this one that comes back.
    items->moveItemAt(0, 3);
    EXPECT_EQ(rowAt(group.get(), 3), first);
    EXPECT_EQ(first->get_data(), Dynamic("item 0"));
    expectRowsNumbered(group.get());
    EXPECT_EQ(TestRowRenderer::made, 9);
    // A listener sees the same pair for a move as for a separate removal and addition: out at 0,
    // in at 3.
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[0].type, "rendererRemove");
    EXPECT_EQ(log.entries[0].index, 0);
    EXPECT_EQ(log.entries[1].type, "rendererAdd");
    EXPECT_EQ(log.entries[1].index, 3);

    // Replace at 4: the old row recycled, a row for the new item; nobody renumbered.
    log.entries.clear();
    TestRowRenderer* fourth = rowAt(group.get(), 4);
    std::vector<size_t> writesBefore;
    // Each setter call on a row adds one entry to its writes, so an unchanged count proves that
    // the row was left alone.
    for (int i = 0; i < 8; ++i) writesBefore.push_back(rowAt(group.get(), i)->writes.size());
    items->replaceItemAt(Dynamic("replacement"), 4);
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[0].renderer, fourth);
    // The removal must report the old item, although the collection holds the new one by then.
    EXPECT_EQ(log.entries[0].data, Dynamic("item 4"));
    EXPECT_EQ(rowAt(group.get(), 4)->get_label(), "replacement");
    EXPECT_EQ(rowAt(group.get(), 4)->get_itemIndex(), 4);
    for (int i : {0, 1, 2, 3, 5, 6, 7}) EXPECT_EQ(rowAt(group.get(), i)->writes.size(), writesBefore[size_t(i)]) << i;

    // Update of item 7 refills only row 7.
    log.entries.clear();
    // The counts are taken again because the row now at 4 was filled by the replacement.
    for (int i = 0; i < 8; ++i) writesBefore[size_t(i)] = rowAt(group.get(), i)->writes.size();
    items->itemUpdated(items->getItemAt(7));
    // An update keeps the row in its place, so no add or remove is reported. The refill costs four
    // writes: owner, index, label and data.
    EXPECT_TRUE(log.entries.empty());
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(rowAt(group.get(), i)->writes.size(), writesBefore[size_t(i)] + (i == 7 ? 4 : 0)) << i;
}

TEST_F(DataGroupTest, ARefreshRebuildsFromTheRecyclerAndScrollsHome) {
    auto items = numberedItems(30);
    auto group = shownGroup(items, nullptr, 200, 100);
    // Thirty rows of 20 make 600 in a window of 100, so 120 is a valid position, and the return to
    // 0 below is a real change.
    group->set_verticalScrollPosition(120);
    settleLayout();
    std::vector<Object*> before;
    for (auto& [i, r] : group->indexToRenderer) before.push_back(r.object());
    RendererEventLog log;
    log.listen(group.get());

    // Reordered behind the collection's back, then announced.
    std::reverse(items->get_source()->items.begin(), items->get_source()->items.end());
    // A refresh does not say what changed, so the group cannot repair single rows and rebuilds
    // them all. It only notes this here; the work waits for the layout pass.
    items->refresh();
    EXPECT_EQ(log.count("rendererRemove"), 0);  // at the next properties pass
    settleLayout();

    EXPECT_EQ(log.count("rendererRemove"), 30);
    EXPECT_EQ(log.count("rendererAdd"), 30);
    EXPECT_EQ(group->get_verticalScrollPosition(), 0);
    EXPECT_EQ(group->get_horizontalScrollPosition(), 0);
    EXPECT_EQ(TestRowRenderer::made, 31);  // every row came from the recycler
    std::vector<Object*> after;
    for (auto& [i, r] : group->indexToRenderer) after.push_back(r.object());
    // The intersection needs both ranges sorted, and the rows may come back in another order than
    // they went in.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    std::vector<Object*> common;
    std::set_intersection(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(common));
    // The recycler offers 31 rows, thirty old ones and the measuring row, for 30 places. At most
    // one old row can be left over, so at least 29 must reappear.
    EXPECT_GE(common.size(), 29u);
    // The items were reversed, so the last one now heads the list. This shows that the reused rows
    // were filled again.
    EXPECT_EQ(rowAt(group.get(), 0)->get_label(), "item 29");
    expectRowsNumbered(group.get());
}

TEST_F(DataGroupTest, ANewRendererClassRecyclesEveryRowAndMeasuresAgain) {
    auto items = numberedItems(4);
    auto group = shownGroup(items);
    std::vector<Object*> oldRows;
    // The old rows are noted before the class changes; afterwards the group can no longer give
    // them out by index.
    for (int i = 0; i < 4; ++i) oldRows.push_back(rowAt(group.get(), i));
    RendererEventLog log;
    log.listen(group.get());

    group->set_itemRenderer(TestWideRowRenderer::staticClass());
    settleLayout();

    // Must hold before the loop indexes the entries. The add events of the new rows come behind
    // these four.
    ASSERT_EQ(log.count("rendererRemove"), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(log.entries[size_t(i)].renderer, oldRows[size_t(i)]);
        EXPECT_EQ(log.entries[size_t(i)].index, i);  // the row's own itemIndex
        EXPECT_EQ(log.entries[size_t(i)].data, items->getItemAt(i));
        // The order is the reverse of a single removal: here a listener gets a row that has
        // already left the group.
        EXPECT_FALSE(log.entries[size_t(i)].wasChild);  // recycled right before its event
    }
    EXPECT_EQ(log.count("rendererAdd"), 4);
    for (int i = 0; i < 4; ++i) EXPECT_NE(dynamic_cast<TestWideRowRenderer*>(rowAt(group.get(), i)), nullptr);
    // The typical row was measured again with the new class.
    Rectangle* typicalLayoutRect = group->getField("_typicalLayoutRect").as<Rectangle>();
    ASSERT_NE(typicalLayoutRect, nullptr);
    // The size measured with the old class would be half of this. Keeping it would lay out the new
    // rows by a wrong typical width.
    EXPECT_EQ(typicalLayoutRect->width, 2 * TestRowRenderer::ROW_WIDTH);
    // Four old rows and their measuring row make five, and the new class adds its own measuring
    // row. The old ones stay in the recycler instead of being destroyed.
    EXPECT_EQ(group->recycledRendererCount(), 5 + 1);
    EXPECT_EQ(group->get_numChildren(), 4);
}

TEST_F(DataGroupTest, AnOwnerFillsEveryRowAndAnUpdateDuringAFillIsIgnored) {
    auto items = numberedItems(3);
    auto owner = make<TestOwner>();
    auto group = make<DataGroup>();
    group->set_rendererOwner(owner.get());
    group->set_itemRenderer(TestRowRenderer::staticClass());
    group->set_dataProvider(items.get());
    stage()->addChild(group.get());
    settleLayout();

    // Three rows and the typical one.
    ASSERT_EQ(owner->fills.size(), 4u);
    // The label comes from the owner; a fill by the group itself would have given "item 1".
    EXPECT_EQ(rowAt(group.get(), 1)->get_label(), "#1");
    EXPECT_EQ(rowAt(group.get(), 1)->lastOwner, nullptr);  // the owner did not set one
    EXPECT_EQ(group->get_rendererOwner().get(), owner.get());

    // An owner that announces an update while filling would fill again and again.
    owner->touchWhileFilling = items;
    owner->fills.clear();
    // The owner announces the same item again while this fill runs. The group must drop that
    // nested update, or each fill would start the next without end.
    items->itemUpdated(items->getItemAt(2));
    EXPECT_EQ(owner->fills.size(), 1u);
    items->addItem(Dynamic("more"));
    // One fill for the update and one for the added item, each with its nested update ignored.
    EXPECT_EQ(owner->fills.size(), 2u);
    // The guard must be down again after a fill. Left up, it would make the group ignore real
    // updates as well.
    EXPECT_FALSE(group->renderersBeingUpdated);
}

TEST_F(DataGroupTest, ItemsWithoutARendererKeepTheirSlotsEmptyAndTheOthersTheirIndices) {
    auto items = make<ArrayCollection>(make<Array>(
        std::vector<Dynamic>{Dynamic("a"), Dynamic("skip"), Dynamic("b"), Dynamic("c"), Dynamic("d")}));
    auto group = make<DataGroup>();
    group->set_itemRenderer(TestRowRenderer::staticClass());
    // Chooses a class per item. The one for "skip" is no renderer, so that item gets no row, while
    // a null answer falls back to the item renderer set above.
    group->set_itemRendererFunction(make<Closure>([](const DynArgs& args) {
        if (args[0] == Dynamic("skip")) return Dynamic(TestNotARenderer::staticClass());
        return Dynamic();  // no class: the item renderer
    }));
    group->set_dataProvider(items.get());
    RendererEventLog log;
    log.listen(group.get());
    stage()->addChild(group.get());
    settleLayout();

    EXPECT_EQ(log.count("rendererAdd"), 4);
    // The slot stays and is empty, so item index and slot index remain equal: "b" is still at 2,
    // not at 1.
    EXPECT_EQ(group->getElementAt(1).get(), nullptr);
    EXPECT_EQ(rowAt(group.get(), 2)->get_label(), "b");
    expectRowsNumbered(group.get());

    // Changes after the empty slot reach the rows of their items.
    log.entries.clear();
    TestRowRenderer* rowC = rowAt(group.get(), 3);
    // Index 3 is "c" counted with the empty slot. Had the slot been closed up, the row of "d"
    // would have gone instead.
    items->removeItemAt(3);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].renderer, rowC);
    EXPECT_EQ(log.entries[0].data, Dynamic("c"));
    items->replaceItemAt(Dynamic("b2"), 2);
    EXPECT_EQ(rowAt(group.get(), 2)->get_label(), "b2");
    // After the removal the list is "a", "skip", "b2", "d", so "d" has moved up from 4 to 3.
    EXPECT_EQ(rowAt(group.get(), 3)->get_label(), "d");
    items->itemUpdated(Dynamic("d"));
    EXPECT_EQ(rowAt(group.get(), 3)->get_data(), Dynamic("d"));
    expectRowsNumbered(group.get());
    // An added item of that class leaves an empty slot too.
    items->addItemAt(Dynamic("skip"), 0);
    // The new item gets no row but still takes index 0, so each row behind it moves up by one and
    // "a" lands at 1.
    EXPECT_EQ(group->getElementAt(0).get(), nullptr);
    EXPECT_EQ(rowAt(group.get(), 1)->get_label(), "a");
    expectRowsNumbered(group.get());
}

TEST_F(DataGroupTest, TheCollectionIsFollowedOnlyFromTheNextPropertiesPass) {
    auto first = numberedItems(3);
    auto second = numberedItems(2);
    auto group = shownGroup(first);
    EXPECT_TRUE(first->hasEventListener("collectionChange"));

    // Setting the same collection again must not raise the flag, since that would rebuild all rows
    // for nothing.
    group->set_dataProvider(first.get());  // the same one: nothing
    EXPECT_FALSE(group->getField("dataProviderChanged").toBool());

    group->set_dataProvider(second.get());
    // The old collection is let go at once, while the new one is listened to only from the pass
    // that builds its rows. A change in between needs no handling, because that pass reads the
    // collection as it then is.
    EXPECT_FALSE(first->hasEventListener("collectionChange"));
    EXPECT_FALSE(second->hasEventListener("collectionChange"));
    settleLayout();
    EXPECT_TRUE(second->hasEventListener("collectionChange"));
    EXPECT_EQ(group->get_numElements(), 2);
    EXPECT_EQ(group->get_numChildren(), 2);
    // The group no longer listens here, so an addition to the old collection must not add a row.
    first->addItem(Dynamic("ignored"));
    EXPECT_EQ(group->get_numChildren(), 2);

    // A null collection is allowed: the pass takes all rows off, and a lookup by index then gives
    // null.
    group->set_dataProvider(nullptr);
    settleLayout();
    EXPECT_EQ(group->get_numElements(), 0);
    EXPECT_EQ(group->get_numChildren(), 0);
    EXPECT_EQ(group->getVirtualElementAt(0).get(), nullptr);
}

TEST_F(DataGroupTest, TheKitChildOperationsAreRefusedWithTheElementOperationToUse) {
    auto group = shownGroup(numberedItems(2));
    auto stray = make<UIComponent>();
    DisplayObject* child = group->getChildAt(0);
    struct Case {
        const char* message;
        std::function<void()> call;
    };
    // Each message is built of three parts: the refused call, this shared text, and the element
    // operation to use. Only the middle part is a constant of the class.
    const String tail = "在此组件中不可用，若此组件为容器类，请使用";
    EXPECT_EQ(DataGroup::errorStr, tail);
    const Case cases[] = {
        {"addChild()", [&] { group->addChild(stray.get()); }},
        {"addChildAt()", [&] { group->addChildAt(stray.get(), 0); }},
        {"removeChild()", [&] { group->removeChild(child); }},
        {"removeChildAt()", [&] { group->removeChildAt(0); }},
        {"setChildIndex()", [&] { group->setChildIndex(child, 1); }},
        {"swapChildren()", [&] { group->swapChildren(child, group->getChildAt(1)); }},
        {"swapChildrenAt()", [&] { group->swapChildrenAt(0, 1); }},
    };
    // Runs parallel to the cases above, so a new case needs its entry here at the same position.
    const char* instead[] = {"addElement()代替",   "addElementAt()代替",  "removeElement()代替",
                             "removeElementAt()代替", "setElementIndex()代替", "swapElements()代替",
                             "swapElementsAt()代替"};
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(thrownMessage(cases[i].call), cases[i].message + tail + instead[i]);
    // The refusals must come before any effect: the stray component got no parent, and the
    // children kept their order and number.
    EXPECT_EQ(stray->get_parent(), nullptr);
    EXPECT_EQ(group->getChildAt(0), child);
    EXPECT_EQ(group->get_numChildren(), 2);
    // By name, as the reflection table offers it.
    EXPECT_EQ(thrownMessage([&] { group->callMethod("addChild", {Dynamic(stray.get())}); }),
              "addChild()" + tail + "addElement()代替");
}

TEST_F(DataGroupTest, FaultyEventsAndLookupsOutsideTheItemsChangeNoOtherRow) {
    auto items = numberedItems(4);
    auto group = shownGroup(items);
    std::vector<Object*> rows;
    for (int i = 0; i < 4; ++i) rows.push_back(rowAt(group.get(), i));
    RendererEventLog log;
    log.listen(group.get());

    // None of these events fits the four items. A removal outside them is still reported to
    // listeners, with a null row and the index as sent; the update, the addition and the unknown
    // kind leave no trace in the log.
    EXPECT_NO_THROW(items->dispatchCoEvent("remove", -1, -1, make<Array>(std::vector<Dynamic>{Dynamic("x")})));
    EXPECT_NO_THROW(items->dispatchCoEvent("remove", 50, -1, make<Array>(std::vector<Dynamic>{Dynamic("x")})));
    EXPECT_NO_THROW(items->dispatchCoEvent("update", 50, -1, make<Array>(std::vector<Dynamic>{Dynamic("x")})));
    EXPECT_NO_THROW(items->dispatchCoEvent("add", -3, -1, make<Array>(std::vector<Dynamic>{Dynamic("x")})));
    EXPECT_NO_THROW(items->dispatchCoEvent("mystery", 1));
    EXPECT_NO_THROW(items->dispatchCoEvent("replace", 2));  // no old item: the row still goes
    // Two removals outside the items (no row), then the replacement's removal and addition.
    ASSERT_EQ(log.entries.size(), 4u);
    EXPECT_EQ(log.entries[0].renderer, nullptr);
    EXPECT_EQ(log.entries[0].index, -1);
    EXPECT_EQ(log.entries[1].renderer, nullptr);
    EXPECT_EQ(log.entries[1].index, 50);
    EXPECT_EQ(log.entries[2].type, "rendererRemove");
    EXPECT_EQ(log.entries[2].renderer, rows[2]);
    // The event named no old item, and the group reports null instead of looking one up.
    EXPECT_TRUE(log.entries[2].data.isNull());
    EXPECT_EQ(log.entries[3].type, "rendererAdd");
    EXPECT_EQ(log.entries[3].index, 2);
    // The collection still holds "item 2" at this index. The blank label shows that the new row is
    // filled from the event's item, here none, and not from the collection.
    EXPECT_EQ(rowAt(group.get(), 2)->get_label(), " ");
    // The other three must be the same objects as before, with the same indices.
    for (int i : {0, 1, 3}) {
        EXPECT_EQ(rowAt(group.get(), i), rows[size_t(i)]) << i;
        EXPECT_EQ(rowAt(group.get(), i)->get_itemIndex(), i);
    }

    EXPECT_EQ(group->getElementAt(-1).get(), nullptr);
    EXPECT_EQ(group->getElementAt(99).get(), nullptr);
    EXPECT_EQ(group->getElementIndex(nullptr), -1);
    EXPECT_EQ(group->getElementIndex(rowAt(group.get(), 3)), 3);
    // A renderer of the right class that does not belong to the group is not found either; the
    // lookup goes by object, not by type.
    EXPECT_EQ(group->getElementIndex(make<TestRowRenderer>().get()), -1);
    EXPECT_EQ(group->itemToLabel(Dynamic(42)), "42");
}

TEST_F(DataGroupTest, PropertiesSetByNameRunTheirSettersAndTheClassIsFoundByItsPath) {
    // The path is the key under which the class is registered. Code that creates the class by name
    // depends on it, so renaming it would break such a lookup.
    ClassInfo* cls = ClassRegistry::find("org.zavevuzo.kivUI.components.DataGroup");
    ASSERT_NE(cls, nullptr);
    Ref<Object> made = cls->create();
    auto* group = dynamic_cast<DataGroup*>(made.get());
    ASSERT_NE(group, nullptr);
    auto items = numberedItems(3);

    // These names are properties, so setting them runs the same setters as the C++ calls. The
    // raised flags prove it, because plain storage would have left them down.
    made->setField("itemRenderer", Dynamic(TestRowRenderer::staticClass()));
    made->setField("dataProvider", Dynamic(items.get()));
    EXPECT_TRUE(group->getField("itemRendererChanged").toBool());
    EXPECT_TRUE(group->getField("dataProviderChanged").toBool());
    EXPECT_EQ(made->getField("itemRenderer").asClass(), TestRowRenderer::staticClass());
    // The count comes from the collection, so it is right even before the pass that makes the
    // rows.
    EXPECT_EQ(made->getField("numElements"), Dynamic(3));
    // A field set by name is stored without side effects.
    made->setField("typicalItemChanged", Dynamic(false));
    EXPECT_FALSE(group->getField("typicalItemChanged").toBool());

    stage()->addChild(group);
    settleLayout();
    EXPECT_EQ(group->get_numChildren(), 3);
    // Arguments and result pass as dynamic values, yet the row must be the same object the C++
    // call returns.
    Dynamic second = made->callMethod("getElementAt", {Dynamic(1)});
    EXPECT_EQ(second.asObject(), rowAt(group, 1));
    EXPECT_EQ(made->callMethod("itemToLabel", {Dynamic()}), Dynamic(" "));
    // In C++ this member is walked as pairs of index and renderer, but by name it is offered as an
    // array with one entry per row.
    EXPECT_EQ(made->getField("indexToRenderer").as<Array>()->length(), 3);
    EXPECT_EQ(DataGroup::staticClass()->getStatic("errorStr"), Dynamic("在此组件中不可用，若此组件为容器类，请使用"));
}
