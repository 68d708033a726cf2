// The list base: selection requests resolved in the properties pass with "changing",
// "change" and "valueCommit", the selection kept in step with the collection, the selected
// look of the rows, labels by function, field and XML attribute or children, and the roll
// events of the rows as list events.
#include <gtest/gtest.h>
#include <vector>
#include "compat/FastXML.h"
#include "compat/FastXMLList.h"
#include "runtime/ClassBuilder.h"
#include "compat/avatar/ObjectOperation.h"
#include "compat/avatar/Utils.h"
#include "tests/ui/components/DataGroupTestSupport.h"
#include "ui/components/supportClasses/ListBase.h"
#include "ui/events/IndexChangeEvent.h"
#include "ui/events/ListEvent.h"

using namespace dgtest;

namespace {

// The collection of the tests, counting its item reads.
class CountingCollection : public ArrayCollection {
public:
    using ArrayCollection::ArrayCollection;
    // Only calls through getItemAt are counted. Anything that goes straight to the source array
    // does not show here.
    int reads = 0;
    Dynamic getItemAt(int index) override {
        ++reads;
        return ArrayCollection::getItemAt(index);
    }
};

// Builds the rows "item 0" to "item n-1" in a plain array first and then wraps it, so filling the
// collection sends no events and adds nothing to reads. With n = 0 the collection is empty.
Ref<CountingCollection> counted(int n) {
    auto source = make<Array>();
    for (int i = 0; i < n; ++i) source->items.emplace_back(String("item ") + std::to_string(i));
    return make<CountingCollection>(source);
}

// "changing -1>2", "change -1>2", "valueCommit", in the order the list sent them.
struct SelectionLog {
    // Filled in dispatch order by the listeners and emptied by take().
    std::vector<String> events;
    // Looked at when "changing" arrives, not when listen() is called, so a test may switch it on
    // after the listeners are in place.
    bool preventChanging = false;
    // The listeners keep a plain pointer to this log, so the log must stay where it is for as long
    // as the list can still send selection events.
    void listen(ListBase* list) {
        for (const char* type : {"changing", "change"}) {
            list->addEventListener(type, make<Closure>([this](const DynArgs& a) {
                auto* e = a[0].as<IndexChangeEvent>();
                events.push_back(e->type + " " + std::to_string(e->oldIndex) + ">" + std::to_string(e->newIndex));
                // The event is recorded before it is refused, so a prevented proposal still shows
                // in the log as a "changing" with no "change" after it.
                if (preventChanging && e->type == "changing") e->preventDefault();
                return Dynamic();
            }));
        }
        list->addEventListener("valueCommit", make<Closure>([this](const DynArgs&) {
            events.push_back("valueCommit");
            return Dynamic();
        }));
    }
    // Hands over the events so far and leaves the log empty, so each check sees only what was sent
    // since the previous one. A forgotten take() would carry old events into the next comparison.
    std::vector<String> take() { return std::exchange(events, {}); }
};

using Events = std::vector<String>;

class ListBaseTest : public DataGroupTestBase {
protected:
    // A list of test rows, 200 × 200, with its own data group (no skin), not yet shown.
    static Ref<ListBase> makeList() {
        auto list = make<ListBase>();
        list->set_itemRenderer(TestRowRenderer::staticClass());
        list->set_width(200);
        list->set_height(200);
        return list;
    }
    // The provider is set before the list joins the stage, so the first pass takes the rows and
    // the default selection together. The list comes back settled, with index -1 and no request
    // pending.
    static Ref<ListBase> shownList(const Ref<ArrayCollection>& items) {
        auto list = makeList();
        list->set_dataProvider(items.get());
        stage()->addChild(list.get());
        settleLayout();
        return list;
    }
    static bool rowSelected(ListBase* list, int index) {
        // An index without a row on show gives a null row, which counts as not selected instead of
        // failing the test.
        TestRowRenderer* row = rowAt(list->dataGroup.get(), index);
        return row && row->get_selected();
    }
    // The rows shown selected.
    static std::vector<int> selectedRows(ListBase* list) {
        std::vector<int> out;
        // Only rows that have a renderer are looked at, so under a virtual layout a selected item
        // without a row would be missing here. The tests that compare the whole answer use short
        // lists.
        for (auto& [slot, r] : list->dataGroup->indexToRenderer)
            if (r->get_selected()) out.push_back(slot);
        return out;
    }
};

// The list is not on the stage when the request is made, so nothing can be checked against a
// collection yet. The pass then judges the request: 1 of 3 items stands, 5 of 3 items becomes -1,
// and without a provider 5 becomes -1 too. Unlike a user request, an index past the end is dropped
// and not clamped to the last row.
TEST_F(ListBaseTest, RequestsMadeBeforeTheProviderAreResolvedAgainstItAtThePass) {
    struct Case {
        const char* name;
        int request;
        int items;  // -1: no provider at the pass
        int expected;
    };
    const Case cases[] = {
        {"in range", 1, 3, 1},
        {"past the end", 5, 3, -1},
        {"no provider", 5, -1, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto list = makeList();
        SelectionLog log;
        log.listen(list.get());
        list->set_selectedIndex(k.request);
        // The getter gives back the raw request, here even the 5 that the pass will turn down.
        EXPECT_EQ(list->get_selectedIndex(), k.request);  // visible before the pass
        if (k.items >= 0) list->set_dataProvider(numberedItems(k.items).get());
        stage()->addChild(list.get());
        settleLayout();
        EXPECT_EQ(list->get_selectedIndex(), k.expected);
        EXPECT_EQ(log.take(), Events{"valueCommit"});  // one commit, never a "change"
        if (k.expected >= 0) {
            EXPECT_EQ(selectedRows(list.get()), std::vector<int>{k.expected});
        }
        // The cases share one stage, so each list has to leave before the next is added.
        stage()->removeChild(list.get());
    }
}

// With true as the second argument the request counts as the user's: it is clamped into the range
// and sends "changing" and "change" around the commit. Each part starts from the selection the
// previous one left, so their order matters.
TEST_F(ListBaseTest, UserRequestsAreClampedAndAnnouncedInOrder) {
    auto list = shownList(numberedItems(3));
    SelectionLog log;
    log.listen(list.get());

    // Of 3 items the highest index is 2, so 9 ends there. The events carry the clamped index and
    // not the 9 that was asked for.
    list->setSelectedIndex(9, true);
    settleLayout();
    EXPECT_EQ(list->get_selectedIndex(), 2);
    EXPECT_EQ(log.take(), (Events{"changing -1>2", "change -1>2", "valueCommit"}));
    EXPECT_EQ(selectedRows(list.get()), std::vector<int>{2});
    EXPECT_EQ(list->get_selectedItem(), Dynamic("item 2"));

    // A request below the range clears the selection: the events name -1 as the new index, not -7,
    // and the row loses its selected look.
    list->setSelectedIndex(-7, true);
    settleLayout();
    EXPECT_EQ(list->get_selectedIndex(), -1);
    EXPECT_EQ(log.take(), (Events{"changing 2>-1", "change 2>-1", "valueCommit"}));
    EXPECT_TRUE(selectedRows(list.get()).empty());

    // A plain request sends only the commit.
    list->set_selectedIndex(0);
    settleLayout();
    EXPECT_EQ(log.take(), Events{"valueCommit"});

    // Under requireSelection a request to clear is refused without a word.
    list->set_requireSelection(true);
    list->setSelectedIndex(-7, true);
    // Until the pass the refused request still reads back as it was made.
    EXPECT_EQ(list->get_selectedIndex(), -7);
    settleLayout();
    EXPECT_EQ(list->get_selectedIndex(), 0);
    EXPECT_TRUE(log.take().empty());
    // The mark that asks for a "change" must go down with the refused request, or it could be
    // carried over to a later one.
    EXPECT_FALSE(list->getField("dispatchChangeAfterSelection").toBool());
    EXPECT_EQ(selectedRows(list.get()), std::vector<int>{0});
}

// A refusal must leave three things as they were: the index, the selected look of the rows, and
// the silence of "change" and "valueCommit". The log is attached after the first selection has
// settled, so the commit of that selection is not in it.
TEST_F(ListBaseTest, APreventedChangingKeepsTheSelectionAndItsLook) {
    auto items = numberedItems(4);
    auto list = shownList(items);
    list->set_selectedIndex(1);
    settleLayout();
    SelectionLog log;
    log.listen(list.get());
    log.preventChanging = true;

    // The refused row is shown unselected, the selected one keeps its look.
    rowAt(list->dataGroup.get(), 3)->set_selected(true);
    list->setSelectedIndex(3, true);
    settleLayout();
    EXPECT_EQ(list->get_selectedIndex(), 1);
    EXPECT_EQ(log.take(), Events{"changing 1>3"});
    EXPECT_EQ(selectedRows(list.get()), std::vector<int>{1});

    // The selected item again, by the user: its refused proposal is the selected row itself,
    // which stays selected.
    list->setSelectedItem(items->getItemAt(1), true);
    EXPECT_EQ(list->get_selectedItem(), Dynamic("item 1"));
    settleLayout();
    EXPECT_EQ(log.take(), Events{"changing 1>1"});
    EXPECT_EQ(list->get_selectedIndex(), 1);
    EXPECT_TRUE(rowSelected(list.get(), 1));
}

// An item is only a proposal until the pass looks it up in the collection. Found, it gives its
// index; not found, it clears the selection, unless custom items are allowed.
TEST_F(ListBaseTest, SelectedItemResolvesAtThePassAndCustomItemsWhereAllowed) {
    auto items = numberedItems(3);
    auto list = shownList(items);
    SelectionLog log;
    log.listen(list.get());

    list->set_selectedItem(Dynamic("item 2"));
    // The getter already answers with the pending item, although the index has not been worked out
    // yet.
    EXPECT_EQ(list->get_selectedItem(), Dynamic("item 2"));
    settleLayout();
    EXPECT_EQ(list->get_selectedIndex(), 2);
    EXPECT_EQ(log.take(), Events{"valueCommit"});

    // The selected item again is not ignored: a new commit.
    list->set_selectedItem(Dynamic("item 2"));
    settleLayout();
    EXPECT_EQ(log.take(), Events{"valueCommit"});

    // This item is not in the collection, and custom items are still off, so index and item both
    // end empty.
    list->set_selectedItem(Dynamic("elsewhere"));
    settleLayout();
    EXPECT_EQ(list->get_selectedIndex(), -1);
    EXPECT_TRUE(list->get_selectedItem().isNull());

    // From here an unknown item is kept: the index becomes the sentinel for custom items, the item
    // reads back as given, and no row looks selected because none stands for it.
    list->allowCustomSelectedItem = true;
    list->set_selectedItem(Dynamic("typed"));
    settleLayout();
    EXPECT_EQ(list->get_selectedIndex(), ListBase::CUSTOM_SELECTED_ITEM);
    EXPECT_EQ(list->get_selectedItem(), Dynamic("typed"));
    EXPECT_TRUE(selectedRows(list.get()).empty());

    // A pending null item is a request of its own.
    list->set_selectedItem(Dynamic());
    // The field has three states. Null means that no item is pending, while false marks a request
    // that is waiting with a null item. Testing the pending item alone for null could not tell the
    // two apart, and the request would be lost.
    EXPECT_EQ(list->getField("undefinedBool"), Dynamic(false));
    settleLayout();
    EXPECT_TRUE(list->getField("undefinedBool").isNull());
}

// Each case settles a selection, changes the collection once and compares the result after one
// more pass. The index has to move with the item, and a commit is due when the index moves or the
// selected item goes, but not when the change lies behind the selection.
TEST_F(ListBaseTest, TheSelectionFollowsSingleItemChanges) {
    struct Case {
        const char* name;
        int items;
        int selected;
        bool requireSelection;
        std::function<void(ArrayCollection&)> change;
        // The index after the change, with -1 for a cleared selection.
        int expected;
        // Whether a commit is expected at all. How many arrive is not checked.
        bool valueCommit;
    };
    // Edits the source array directly, since removeItemAt takes out one item at a time. The list
    // learns of the removal only from the single event sent at the end.
    auto removeRun = [](int location, int count) {
        // One "remove" event for several rows, as a collection may send.
        return [location, count](ArrayCollection& c) {
            auto gone = make<Array>();
            auto& src = c.get_source()->items;
            // The items have to be copied out before the erase, because the event reports what was
            // removed.
            for (int i = 0; i < count; ++i) gone->items.push_back(src[size_t(location + i)]);
            src.erase(src.begin() + location, src.begin() + location + count);
            c.dispatchCoEvent("remove", location, -1, gone);
        };
    };
    // Two cases traced: moving item 1 to 5 with 3 selected takes a row from in front of the
    // selection, 3 to 2, and puts it back behind it, so 2 stays. Removing the run 0 to 1 with 4
    // selected takes two rows from in front, 4 to 2. Moving the selected item itself counts as its
    // removal and clears the selection. With a selection required, removing the selected item
    // falls back to row 0.
    const Case cases[] = {
        {"insert at the selection", 5, 2, false, [](ArrayCollection& c) { c.addItemAt(Dynamic("x"), 2); }, 3, true},
        {"insert after it", 5, 2, false, [](ArrayCollection& c) { c.addItemAt(Dynamic("x"), 3); }, 2, false},
        {"insert into no selection", 5, -1, false, [](ArrayCollection& c) { c.addItemAt(Dynamic("x"), 1); }, -1, false},
        {"remove before it", 5, 3, false, [](ArrayCollection& c) { c.removeItemAt(0); }, 2, true},
        {"remove after it", 5, 2, false, [](ArrayCollection& c) { c.removeItemAt(4); }, 2, false},
        {"remove it", 5, 2, false, [](ArrayCollection& c) { c.removeItemAt(2); }, -1, true},
        {"remove it, selection required", 5, 2, true, [](ArrayCollection& c) { c.removeItemAt(2); }, 0, true},
        {"remove the first, selected and required", 5, 0, true, [](ArrayCollection& c) { c.removeItemAt(0); }, 0, true},
        // Highest first: ascending would move the selection down to 1 before reaching it.
        {"remove a run ending at it", 5, 2, false, removeRun(1, 2), -1, true},
        {"remove a run before it", 6, 4, false, removeRun(0, 2), 2, true},
        {"move another across it", 7, 3, false, [](ArrayCollection& c) { c.moveItemAt(1, 5); }, 2, true},
        {"move it", 7, 2, false, [](ArrayCollection& c) { c.moveItemAt(2, 4); }, -1, true},
        {"refresh", 5, 2, false, [](ArrayCollection& c) { c.refresh(); }, -1, true},
        {"reset keeping it", 5, 3, false,
         [](ArrayCollection& c) { c.set_source(numberedItems(4)->get_source()); }, 3, false},
        {"reset past it", 5, 3, false,
         [](ArrayCollection& c) { c.set_source(numberedItems(2)->get_source()); }, -1, true},
        {"reset to nothing", 5, 3, false, [](ArrayCollection& c) { c.set_source(make<Array>()); }, -1, true},
        {"replace", 5, 3, false, [](ArrayCollection& c) { c.replaceItemAt(Dynamic("y"), 3); }, 3, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A fresh collection for each case, since the change alters it.
        auto items = numberedItems(k.items);
        auto list = shownList(items);
        list->set_requireSelection(k.requireSelection);
        // The index is requested before the pass that takes requireSelection, so the pass finds a
        // selection already asked for and does not pick row 0 instead.
        list->set_selectedIndex(k.selected);
        settleLayout();
        // Read before the change, as afterwards the index alone does not tell which item it meant.
        Dynamic before = list->get_selectedItem();
        SelectionLog log;
        // Attached only now, so the commit of the starting selection is not counted.
        log.listen(list.get());
        k.change(*items);
        settleLayout();
        EXPECT_EQ(list->get_selectedIndex(), k.expected);
        Events events = log.take();
        EXPECT_EQ(!events.empty(), k.valueCommit);
        for (const String& e : events) EXPECT_EQ(e, "valueCommit");  // upkeep never sends "change"
        if (k.expected >= 0) {
            EXPECT_EQ(selectedRows(list.get()), std::vector<int>{k.expected});
        }
        // Whatever moved, the same item stays selected (a replaced item is another).
        if (k.expected >= 0 && !k.requireSelection && String(k.name) != "replace") {
            // Items compare by their text, so the reset case passes too: its new source holds
            // another "item 3" at index 3. Cases with a required selection are left out because
            // row 0 may be a different item.
            EXPECT_EQ(list->get_selectedItem(), before);
        }
        stage()->removeChild(list.get());
    }
}

// Replacing the provider keeps the index and not the item. Three parts follow on one list: a new
// provider changed before its pass, an old provider changed after it was replaced, and
// requireSelection turned on with nothing selected.
TEST_F(ListBaseTest, ANewProviderIsTakenWholesale) {
    auto list = shownList(numberedItems(5));
    list->set_selectedIndex(3);
    settleLayout();
    // Additions to the new provider before the pass do not move the selection.
    auto next = numberedItems(6);
    list->set_dataProvider(next.get());
    // Were this treated as an insertion in front of the selection, the index would go from 3 to 4.
    // The pass takes the provider as it then stands, so index 3 stays and now means "item 2".
    next->addItemAt(Dynamic("front"), 0);
    EXPECT_EQ(list->get_selectedIndex(), 3);
    settleLayout();
    EXPECT_EQ(list->get_selectedIndex(), 3);
    EXPECT_TRUE(rowSelected(list.get(), 3));

    // The old provider no longer reaches the list.
    auto old = numberedItems(1);
    list->set_dataProvider(old.get());
    // A pass with this provider in place makes sure the list has really taken it before it is
    // replaced.
    settleLayout();
    list->set_dataProvider(next.get());
    settleLayout();
    int index = list->get_selectedIndex();
    old->addItemAt(Dynamic("x"), 0);
    settleLayout();
    EXPECT_EQ(list->get_selectedIndex(), index);

    // Turning requireSelection on selects the first row at the next pass.
    list->set_selectedIndex(-1);
    settleLayout();
    list->set_requireSelection(true);
    settleLayout();
    EXPECT_EQ(list->get_selectedIndex(), 0);
}

// The list is never shown here: itemToLabel answers from the current field and function at once,
// without a pass. An item that gives no text for the field falls back to its own text, and a null
// item gives a single space.
TEST_F(ListBaseTest, LabelsComeFromTheFunctionTheFieldOrTheXml) {
    auto list = makeList();
    // One attribute with text, one that is empty and one child, to tell these ways of looking up a
    // label apart.
    auto xml = FastXML::parse("<row name=\"Ada\" empty=\"\"><title>T</title></row>");
    // Has both fields with different texts, so the answer shows which one was read.
    auto named = DynamicObject::of({{"label", Dynamic("from label")}, {"name", Dynamic("from name")}});
    auto plain = DynamicObject::of({{"other", Dynamic(1)}});
    struct Case {
        const char* field;
        Dynamic item;
        String expected;
    };
    // An empty attribute and a missing one are treated alike: both give the text of the whole
    // element, not an empty label.
    const Case cases[] = {
        {"label", Dynamic("text"), "text"},
        {"label", Dynamic(named), "from label"},
        {"name", Dynamic(named), "from name"},
        {"label", Dynamic(plain), plain->toString()},
        {"label", Dynamic(), " "},
        {"label", Dynamic(7), "7"},
        {"@name", Dynamic(xml), "Ada"},
        {"@empty", Dynamic(xml), xml->toString()},
        {"@missing", Dynamic(xml), xml->toString()},
        // The child list itself, as text.
        {"title", Dynamic(xml), Utils::toString(ObjectOperation::getFieldByBracketInDynamic(Dynamic(xml), Dynamic("title"))).toString()},
        {"nothing", Dynamic(xml), xml->toString()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.field);
        list->set_labelField(k.field);
        EXPECT_EQ(list->itemToLabel(k.item), k.expected);
    }
    list->set_labelFunction(make<Closure>([](const DynArgs& a) { return Dynamic("fn:" + a[0].toString()); }));
    // The field is set after the function and would give "from name", but the function still wins.
    // It receives the item itself, not the text of the field.
    list->set_labelField("name");
    EXPECT_EQ(list->itemToLabel(Dynamic(named)), "fn:" + Dynamic(named).toString());
}

// Setting the field only marks the labels as changed, and the next pass writes them all.
TEST_F(ListBaseTest, ALabelChangeRelabelsTheRowsInOnePass) {
    auto items = make<ArrayCollection>();
    // The two fields hold different texts, so a row shows which one its label came from.
    for (int i = 0; i < 4; ++i)
        items->addItem(Dynamic(DynamicObject::of({{"label", Dynamic("L" + std::to_string(i))},
                                                   {"name", Dynamic("N" + std::to_string(i))}})));
    auto list = shownList(items);
    EXPECT_EQ(rowAt(list->dataGroup.get(), 2)->get_label(), "L2");
    list->set_labelField("name");
    EXPECT_EQ(rowAt(list->dataGroup.get(), 2)->get_label(), "L2");  // not before the pass
    settleLayout();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rowAt(list->dataGroup.get(), i)->get_label(), "N" + std::to_string(i));
    // The mark must be down again after the pass, or later passes would relabel the rows for
    // nothing.
    EXPECT_FALSE(list->getField("labelFieldOrFunctionChanged").toBool());
}

// Counts the calls of the label function to show that the work depends on the rows in view and not
// on the 100000 items.
TEST_F(ListBaseTest, UnderVirtualLayoutOnlyTheRowsInViewAreRelabelled) {
    auto items = numberedItems(100000);
    auto list = makeList();
    list->set_useVirtualLayout(true);  // before the skin: handed to its layout
    list->set_dataProvider(items.get());
    stage()->addChild(list.get());
    settleLayout();
    // Stops the test here if no layout has arrived, since the next line uses it.
    ASSERT_NE(list->get_layout(), nullptr);
    EXPECT_TRUE(list->get_layout()->get_useVirtualLayout());
    EXPECT_TRUE(list->get_useVirtualLayout());
    int calls = 0;
    list->set_labelFunction(make<Closure>([&calls](const DynArgs& a) {
        ++calls;
        return Dynamic("#" + a[0].toString());
    }));
    settleLayout();
    int inView = int(list->dataGroup->getElementIndicesInView()->items.size());
    EXPECT_GT(inView, 0);
    // Two calls more than the rows in view are allowed. The bound only has to stay far below the
    // number of items.
    EXPECT_LE(calls, inView + 2);
    EXPECT_EQ(rowAt(list->dataGroup.get(), 0)->get_label(), "#item 0");

    // A new layout takes the flag on.
    auto layout = make<VerticalLayout>();
    list->set_layout(layout.get());
    // The layout was made without touching its own flag, so the value can only have come from the
    // list, and it is there at once without a pass.
    EXPECT_TRUE(layout->get_useVirtualLayout());

    // A press far down commits without touching the other rows.
    calls = 0;
    list->setSelectedIndex(99999, true);
    settleLayout();
    EXPECT_EQ(list->get_selectedIndex(), 99999);
    EXPECT_LE(calls, inView + 2);
}

// Building a list event needs the item, and reading it from the collection can cost something. The
// read counter shows that this is left out while nobody listens.
TEST_F(ListBaseTest, RowRollsBecomeListEventsOnlyForListeners) {
    auto items = counted(5);
    auto list = make<ListBase>();
    list->set_itemRenderer(TestRowRenderer::staticClass());
    list->set_width(200);
    list->set_height(200);
    list->set_dataProvider(items.get());
    stage()->addChild(list.get());
    settleLayout();
    // The height of the middle of row 0. Adding i row heights gives the middle of row i.
    const double rowMiddle = TestRowRenderer::ROW_HEIGHT / 2;

    // Nobody listens: rolling across rows reads no item.
    int readsBefore = items->reads;
    stage()->queueMouseMove(10, rowMiddle);
    // The pointer stays on row 1, which is why the first event heard later is a roll out of row 1.
    stage()->queueMouseMove(10, rowMiddle + TestRowRenderer::ROW_HEIGHT);
    stage()->processInput();
    EXPECT_EQ(items->reads, readsBefore);

    std::vector<std::tuple<String, int, Dynamic, Object*>> heard;
    auto record = make<Closure>([&](const DynArgs& a) {
        auto* e = a[0].as<ListEvent>();
        heard.emplace_back(e->type, e->itemIndex, e->item, e->itemRenderer.get());
        return Dynamic();
    });
    list->addEventListener("itemRollOver", record);
    // One closure serves both types, so a single vector keeps their order.
    list->addEventListener("itemRollOut", record);
    // The pointer goes from row 1 straight to row 3, so row 2 reports nothing: there is one roll
    // out and one roll over.
    stage()->queueMouseMove(10, rowMiddle + 3 * TestRowRenderer::ROW_HEIGHT);
    stage()->processInput();
    // The checks below index into the vector, so a wrong count has to stop the test here.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(std::get<0>(heard[0]), "itemRollOut");
    EXPECT_EQ(std::get<1>(heard[0]), 1);
    EXPECT_EQ(std::get<0>(heard[1]), "itemRollOver");
    EXPECT_EQ(std::get<1>(heard[1]), 3);
    EXPECT_EQ(std::get<2>(heard[1]), Dynamic("item 3"));
    EXPECT_EQ(std::get<3>(heard[1]), rowAt(list->dataGroup.get(), 3));

    // A removed row no longer reports.
    Ref<TestRowRenderer> gone(rowAt(list->dataGroup.get(), 3));
    items->removeItemAt(3);
    settleLayout();
    heard.clear();
    // Sent by hand on the removed row. If the list were still listening to it, an "itemRollOut"
    // would be heard.
    gone->dispatchEvent(make<MouseEvent>("rollOut", false));
    EXPECT_TRUE(heard.empty());
}

// Reads the statics by name through the class table, as code without the C++ type would, and then
// the fields of an instance in the same way.
TEST_F(ListBaseTest, TheClassTableNamesTheSentinelsAndTheRollMap) {
    ClassInfo* cls = ListBase::staticClass();
    EXPECT_EQ(cls->getStatic("NO_SELECTION"), Dynamic(-1));
    EXPECT_EQ(cls->getStatic("NO_PROPOSED_SELECTION"), Dynamic(-2));
    EXPECT_EQ(cls->getStatic("CUSTOM_SELECTED_ITEM"), Dynamic(-3));
    // With the stored map dropped, the read by name has to build it again instead of giving null.
    ListBase::_ajc_TYPE_MAP = nullptr;
    Dynamic map = cls->getStatic("TYPE_MAP");
    ASSERT_NE(map.asObject(), nullptr);
    EXPECT_EQ(map.asObject()->getField("rollOver"), Dynamic("itemRollOver"));
    EXPECT_EQ(map.asObject()->getField("rollOut"), Dynamic("itemRollOut"));
    auto list = make<ListBase>();
    EXPECT_TRUE(list->get_focusEnabled());
    EXPECT_EQ(list->getField("selectedIndex"), Dynamic(-1));
    // Setting the field by name takes the same way as the setter: the index is recorded as a
    // proposal, as no pass runs here.
    list->setField("selectedIndex", Dynamic(2));
    EXPECT_EQ(list->getField("_proposedSelectedIndex"), Dynamic(2));
}

}  // namespace
