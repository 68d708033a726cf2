// The tree as a user meets it: presses on a row's toggle open and close its node between a
// cancelable "itemOpening" and "itemOpen" or "itemClose", right clicks come twice (first
// cancelable), the selection stays on its row when rows open above it, icons come from a
// field or a function, and a node opens among 100,000 rows within a frame's budget.
#include <gtest/gtest.h>
#include <chrono>
#include "compat/FastXML.h"
#include "compat/FastXMLList.h"
#include "kit/geom/Point.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "tests/ui/components/ButtonSupport.h"
#include "ui/collections/ArrayCollection.h"
#include "ui/collections/ObjectCollection.h"
#include "ui/collections/XMLCollection.h"
#include "ui/components/Tree.h"
#include "ui/components/supportClasses/TreeItemRenderer.h"
#include "ui/events/CollectionEvent.h"
#include "ui/events/TreeEvent.h"
#include "ui/layouts/VerticalLayout.h"

using namespace buttontest;

namespace {
// Counts the times its virtual-layout cache is dropped.
class CountingLayout : public VerticalLayout {
    RT_CLASS(CountingLayout)
public:
    int cleared = 0;
    // The base call has to stay: without it the real cache would survive a drop, and the check
    // that rows are laid out afresh would run over stale positions.
    void clearVirtualLayoutCache() override {
        ++cleared;
        VerticalLayout::clearVirtualLayoutCache();
    }
};
}  // namespace

RT_REGISTER_CLASS(CountingLayout, "test.tree.CountingLayout", VerticalLayout) {}

namespace {
using TreeLines = std::vector<String>;

// XML is tried first, so a node answers with its tag name instead of being asked for a "name"
// field. Plain values such as the string "one" fall through to their own text.
String nameOf(const Dynamic& item) {
    if (auto* x = item.as<FastXML>()) return x->localName();
    if (Object* o = item.asObject()) return o->getField("name").toString();
    return item.toString();
}

// The tree exists from the start but goes on the stage only in show(), which leaves a test room to
// set a layout or an icon field first. The listeners capture this and write to the one log, so a
// test calls take() between steps to compare only what the last step sent.
class TreeTest : public ButtonTest {
protected:
    Ref<Tree> tree = make<Tree>();
    // Filled by showXml() or by the test itself; rows() reads it without a check, so it is of use
    // only where the data is XML.
    Ref<XMLCollection> xml;
    // Tree events and collection events share this list, which is what lets a test check how the
    // two interleave.
    TreeLines log;

    // a(b(c), e) and d under the hidden root.
    void showXml(const String& text = "<root><a icon=\"fa\"><b><c/></b><e/></a><d icon=\"\"/></root>") {
        xml = make<XMLCollection>(FastXML::parse(text));
        show(xml.get());
    }
    // Listeners go on before the tree reaches the stage, and the closing settleLayout() creates
    // the rows that row(i) looks up.
    void show(ICollection* data) {
        tree->set_dataProvider(data);
        tree->set_width(200);
        tree->set_height(300);
        for (const char* type : {"itemOpening", "itemOpen", "itemClose", "itemRightClick"})
            tree->addEventListener(type, closure([this](const DynArgs& a) {
                auto* e = a[0].as<TreeEvent>();
                // A line grows from type, index and name, so the first press on node a gives
                // "itemOpening 0 a cancelable opening".
                String line = e->type + " " + std::to_string(e->itemIndex) + " " + nameOf(e->item);
                if (e->cancelable) line += " cancelable";
                if (e->type == "itemOpening") line += e->opening ? " opening" : " closing";
                auto* row = dynamic_cast<TreeItemRenderer*>(e->itemRenderer.get());
                // A renderer that does not hold the event's item marks the line, so each exact
                // comparison of the log also proves that the event carried the right row. The
                // row's open state is added only to "itemOpen" and "itemClose", since it has not
                // changed yet at "itemOpening".
                if (!row || row->get_data() != e->item) line += " (wrong renderer)";
                else if (e->type != "itemOpening" && e->type != "itemRightClick")
                    line += row->get_opened() ? " shown open" : " shown closed";
                log.push_back(line);
                return Dynamic();
            }));
        if (auto* dispatcher = dynamic_cast<EventDispatcher*>(data))
            dispatcher->addEventListener(CollectionEvent::COLLECTION_CHANGE, closure([this](const DynArgs& a) {
                auto* e = a[0].as<CollectionEvent>();
                // Kind, location and the first item's name, as in "add 1 b"; an event without
                // items ends in an empty name.
                log.push_back(e->kind.value_or("") + " " + std::to_string(e->location) + " " +
                              (e->items->length() ? nameOf(e->items->get(0)) : String()));
                return Dynamic();
            }));
        stage()->addChild(tree.get());
        settleLayout();
    }
    // Null when the element is not a TreeItemRenderer. pressToggle() checks for that, while the
    // other callers use the result directly.
    TreeItemRenderer* row(int i) {
        return dynamic_cast<TreeItemRenderer*>(tree->dataGroup->getElementAt(i).get());
    }
    Ref<Point> onStage(DisplayObject* d, double x, double y) {
        auto p = make<Point>(x, y);
        return d->localToGlobal(p.get());
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so the test runs on
    // and fails again at its own expectations.
    void pressToggle(int i) {
        ASSERT_NE(row(i), nullptr);
        ToggleButtonBase* toggle = row(i)->disclosureButton.get();
        ASSERT_NE(toggle, nullptr);
        ASSERT_TRUE(toggle->get_visible());
        // Worked out anew for each press, because the row's position and indentation decide where
        // its toggle lies on the stage.
        Ref<Point> at = onStage(toggle, toggle->get_width() / 2, toggle->get_height() / 2);
        click(at->x, at->y);
    }
    // Right of the row's content.
    Ref<Point> rowPoint(int i) { return onStage(row(i), 180, row(i)->get_height() / 2); }
    // The point lies 180 across a tree 200 wide, clear of the toggle, so the click selects the row
    // instead of opening it.
    void pressRow(int i) {
        Ref<Point> at = rowPoint(i);
        click(at->x, at->y);
    }
    // The move is queued first, so the pointer is already over the target when the button goes
    // down; processInput() then handles all three.
    void rightClickAt(Point* at) {
        stage()->queueMouseMove(at->x, at->y);
        stage()->queueMouseDown(at->x, at->y, Stage::Button::Right);
        stage()->queueMouseUp(at->x, at->y, Stage::Button::Right);
        stage()->processInput();
        settleLayout();
    }
    // Reads the collection, not the renderers, so it tells which nodes are open even for rows that
    // are not drawn.
    String rows() {
        String s;
        for (int i = 0; i < xml->get_length(); ++i) s += (i ? " " : "") + nameOf(xml->getItemAt(i));
        return s;
    }
    TreeLines take() { return std::exchange(log, {}); }
};

TEST_F(TreeTest, AToggleOpensItsNodeBetweenItemOpeningAndItemOpen) {
    showXml();
    EXPECT_EQ(tree->get_itemRenderer(), TreeItemRenderer::staticClass());
    EXPECT_EQ(rows(), "a d");
    EXPECT_TRUE(row(0)->get_hasChildren());
    EXPECT_FALSE(row(1)->get_hasChildren());
    EXPECT_FALSE(row(1)->disclosureButton->get_visible());

    pressToggle(0);
    // Only the direct children come in: c stays out because b is still closed. The tree's two
    // events enclose those of the collection.
    EXPECT_EQ(take(), (TreeLines{"itemOpening 0 a cancelable opening", "add 1 b", "add 2 e", "open 0 a",
                             "itemOpen 0 a shown open"}));
    EXPECT_EQ(rows(), "a b e d");
    EXPECT_EQ(row(1)->get_depth(), 1);
    // One level of indentation is 17, so c, two levels down, starts at 34 below.
    EXPECT_EQ(row(1)->contentGroup->get_x(), 17);
    // The press on the toggle selected nothing.
    EXPECT_EQ(tree->get_selectedIndex(), -1);

    pressToggle(1);
    EXPECT_EQ(take(), (TreeLines{"itemOpening 1 b cancelable opening", "add 2 c", "open 1 b", "itemOpen 1 b shown open"}));
    EXPECT_EQ(row(2)->contentGroup->get_x(), 34);

    // b is still open, so three rows go. Once b leaves index 1, c moves up from 2 to 1, and then e
    // does the same, which is why each removal reports 1.
    pressToggle(0);
    // Each row leaves from where the listener sees it at that moment.
    EXPECT_EQ(take(), (TreeLines{"itemOpening 0 a cancelable closing", "remove 1 b", "remove 1 c", "remove 1 e",
                             "close 0 a", "itemClose 0 a shown closed"}));
    EXPECT_EQ(rows(), "a d");
    EXPECT_EQ(tree->get_selectedIndex(), -1);
}

TEST_F(TreeTest, APreventedItemOpeningChangesNothing) {
    showXml();
    // Added beside the logging listener, so the refused request is still recorded while nothing
    // may follow it.
    tree->addEventListener("itemOpening", closure([](const DynArgs& a) {
        a[0].as<Event>()->preventDefault();
        return Dynamic();
    }));
    pressToggle(0);
    EXPECT_EQ(take(), TreeLines{"itemOpening 0 a cancelable opening"});
    EXPECT_EQ(rows(), "a d");
    EXPECT_FALSE(row(0)->get_opened());
    // A press would by itself flip a toggle button, so the button is checked as well as the row:
    // both must still show the node as closed.
    EXPECT_FALSE(row(0)->disclosureButton->get_selected());
}

TEST_F(TreeTest, ExpandingFromCodeSendsOnlyTheCollectionsEvents) {
    showXml();
    Dynamic a = xml->getItemAt(0);
    tree->expandItem(a);
    settleLayout();
    // No "itemOpening" or "itemOpen" appears: those belong to a user's press, and code that opens
    // a node gets no chance to be refused by a listener.
    EXPECT_EQ(take(), (TreeLines{"add 1 b", "add 2 e", "open 0 a"}));
    EXPECT_TRUE(tree->isItemOpen(a));
    EXPECT_TRUE(row(0)->get_opened());
    EXPECT_TRUE(row(0)->disclosureButton->get_selected());
    tree->expandItem(a, false);
    settleLayout();
    EXPECT_EQ(take(), (TreeLines{"remove 1 b", "remove 1 e", "close 0 a"}));
    EXPECT_FALSE(row(0)->get_opened());
}

TEST_F(TreeTest, ClosingUnderAVirtualLayoutDropsItsCacheAndOpeningDoesNot) {
    auto layout = make<CountingLayout>();
    tree->set_layout(layout.get());
    showXml();
    // With a layout that is not virtual, the counts below would prove nothing about the cache.
    ASSERT_TRUE(layout->get_useVirtualLayout());
    std::vector<bool> sizeDue;
    xml->addEventListener(CollectionEvent::COLLECTION_CHANGE, closure([&](const DynArgs& a) {
        String kind = a[0].as<CollectionEvent>()->kind.value_or("");
        // Read inside the event, because the layout pass that follows would clear the flag. "add"
        // and "remove" are passed over, leaving one entry for the opening and one for the closing.
        if (kind == "open" || kind == "close") sizeDue.push_back(tree->getField("invalidateSizeFlag").toBool());
        return Dynamic();
    }));
    // Drops made while the tree was first shown are left out by comparing against this count.
    int before = layout->cleared;
    pressToggle(0);
    EXPECT_EQ(layout->cleared, before);
    pressToggle(0);
    EXPECT_EQ(layout->cleared, before + 1);
    EXPECT_EQ(sizeDue, (std::vector<bool>{false, true}));
    EXPECT_EQ(rows(), "a d");
    // Rows laid out afresh after the drop.
    EXPECT_EQ(row(1)->get_data(), xml->getItemAt(1));
    EXPECT_GT(row(1)->get_y(), row(0)->get_y());
}

TEST_F(TreeTest, ASelectedRowBelowAnOpenedNodeStaysSelected) {
    showXml();
    pressRow(1);
    // Discards what the selecting press may have logged.
    take();
    EXPECT_EQ(tree->get_selectedIndex(), 1);
    pressToggle(0);
    // b and e came in above d, moving it from 1 to 1 + 2 = 3. Row 1 now shows b and must not keep
    // the old highlight.
    EXPECT_EQ(tree->get_selectedIndex(), 3);
    EXPECT_EQ(nameOf(tree->get_selectedItem()), "d");
    EXPECT_TRUE(row(3)->get_selected());
    EXPECT_FALSE(row(1)->get_selected());
}

TEST_F(TreeTest, RightClicksComeCancelableThenNotAndNeverFromTheToggle) {
    showXml();
    rightClickAt(rowPoint(1).get());
    EXPECT_EQ(take(), (TreeLines{"itemRightClick 1 d cancelable", "itemRightClick 1 d"}));
    pressToggle(0);
    take();
    // A point just inside the toggle's corner, where a right click must send neither of the two
    // events.
    Ref<Point> toggle = onStage(row(0)->disclosureButton.get(), 5, 5);
    rightClickAt(toggle.get());
    EXPECT_TRUE(take().empty());
    // A listener that prevents the first keeps the second away.
    tree->addEventListener("itemRightClick", closure([](const DynArgs& a) {
        a[0].as<Event>()->preventDefault();
        return Dynamic();
    }));
    // a is open by now, so row 2 is e. The logged line is the cancelable event alone.
    rightClickAt(rowPoint(2).get());
    EXPECT_EQ(take(), TreeLines{"itemRightClick 2 e cancelable"});
}

TEST_F(TreeTest, IconsComeFromTheFieldOrTheFunction) {
    showXml();
    EXPECT_TRUE(row(0)->get_iconSkinName().isNull());
    tree->set_iconField("@icon");
    EXPECT_TRUE(row(0)->get_iconSkinName().isNull());  // due in the next pass
    settleLayout();
    EXPECT_EQ(row(0)->get_iconSkinName(), Dynamic("fa"));
    EXPECT_TRUE(row(1)->get_iconSkinName().isNull());  // an empty attribute: no icon
    // The same field again invalidates nothing.
    tree->set_iconField("@icon");
    // Both flags are read before any layout pass could clear them, so an invalidation caused by
    // the repeated value would still show here.
    EXPECT_FALSE(tree->getField("iconFieldOrFunctionChanged").toBool());
    EXPECT_FALSE(tree->getField("invalidatePropertiesFlag").toBool());
    // A child-element field gives the children's text; rows opened later get theirs at once.
    tree->set_iconField("b");
    settleLayout();
    // The b under a holds an element, not text, so its string form is markup containing "<c/>". d
    // has no b and so gets no icon.
    EXPECT_NE(row(0)->get_iconSkinName().toString().find("<c/>"), String::npos) << row(0)->get_iconSkinName().toString();
    EXPECT_TRUE(row(1)->get_iconSkinName().isNull());
    // The function wins over the field.
    tree->set_iconFunction(closure([](const DynArgs& a) { return Dynamic("fn-" + nameOf(a[0])); }));
    settleLayout();
    EXPECT_EQ(row(0)->get_iconSkinName(), Dynamic("fn-a"));
    EXPECT_EQ(row(1)->get_iconSkinName(), Dynamic("fn-d"));
    pressToggle(0);
    // Row 1 held d a moment ago and holds b now, so the icon has to follow the item, not the row.
    EXPECT_EQ(row(1)->get_iconSkinName(), Dynamic("fn-b"));
    // Its errors are the caller's.
    tree->set_iconFunction(closure([](const DynArgs&) -> Dynamic { throwFault("icon failed"); }));
    EXPECT_THROW(tree->itemToIcon(xml->getItemAt(0)), DynamicException);
    // Taken away before another layout pass, which would call the throwing function for the rows.
    tree->set_iconFunction(nullptr);
}

TEST_F(TreeTest, ObjectIconsAreTheirTruthyFieldValues) {
    auto leaf = [](const char* name, const Dynamic& icon) {
        return Dynamic(DynamicObject::of({{"name", Dynamic(name)}, {"icon", icon}}).get());
    };
    auto root = DynamicObject::of(
        {{"name", Dynamic("root")},
         {"children", Dynamic(Array::of({leaf("x", Dynamic("pic")), leaf("y", Dynamic(0)), leaf("z", Dynamic())})
                                  .get())}});
    auto objects = make<ObjectCollection>();
    objects->set_source(Dynamic(root.get()));
    // Set before the tree is shown, so the first layout already has to apply it.
    tree->set_iconField("icon");
    show(objects.get());
    // The root itself is no row; only its three children are. The assertion also protects the row
    // lookups that follow.
    ASSERT_EQ(objects->get_length(), 3);
    EXPECT_EQ(row(0)->get_iconSkinName(), Dynamic("pic"));
    // The value 0 is present but falsy, so it counts as no icon just as the null of the next row
    // does.
    EXPECT_TRUE(row(1)->get_iconSkinName().isNull());
    EXPECT_TRUE(row(2)->get_iconSkinName().isNull());
    // A field the items lack: no icon, no error.
    tree->set_iconField("missing");
    settleLayout();
    EXPECT_TRUE(row(0)->get_iconSkinName().isNull());
}

TEST_F(TreeTest, OverAPlainCollectionTheTreeIsAList) {
    show(make<ArrayCollection>(Array::of({Dynamic("one"), Dynamic("two")})).get());
    EXPECT_FALSE(row(0)->disclosureButton->get_visible());
    // A plain collection has no nodes to open, so the request must pass without error or effect.
    tree->expandItem(Dynamic("one"));
    EXPECT_FALSE(tree->isItemOpen(Dynamic("one")));
    // The renderer's own request goes out from the renderer only.
    int heard = 0;
    row(0)->addEventListener("itemOpening", closure([&](const DynArgs&) {
        ++heard;
        return Dynamic();
    }));
    // The tree hides the toggle of a row without children, and pressToggle() insists on a visible
    // one.
    row(0)->disclosureButton->set_visible(true);
    pressToggle(0);
    EXPECT_EQ(heard, 1);
    // The tree's own "itemOpening" listener heard nothing, although the renderer did send its
    // request.
    EXPECT_TRUE(take().empty());
    pressRow(1);
    EXPECT_EQ(tree->get_selectedIndex(), 1);
}

TEST_F(TreeTest, ANodeOpensAmong100000RowsWithinAFrame) {
    // 100 top nodes of 1,000 children; all open but the last.
    String text = "<root>";
    for (int i = 0; i < 100; ++i) {
        text += "<n>";
        for (int k = 0; k < 1000; ++k) text += "<leaf/>";
        text += "</n>";
    }
    text += "</root>";
    // Set up without show(), whose listeners would build a log line for each of the 1,000 rows
    // added and count that work in the measured time.
    xml = make<XMLCollection>(FastXML::parse(text));
    auto all = make<Array>();
    Ref<FastXMLList> top = xml->get_source()->getChildren("*");
    for (int i = 0; i < 99; ++i) all->push(Dynamic(top->get(i)));
    xml->set_openNodes(all);
    // An open node takes 1 + 1,000 rows and the closed last one a single row: 99 * 1,001 + 1 =
    // 99,100.
    ASSERT_EQ(xml->get_length(), 99 * 1001 + 1);
    tree->set_dataProvider(xml.get());
    tree->set_width(200);
    tree->set_height(300);
    stage()->addChild(tree.get());
    settleLayout();
    int adds = 0, removes = 0;
    xml->addEventListener(CollectionEvent::COLLECTION_CHANGE, closure([&](const DynArgs& a) {
        String kind = a[0].as<CollectionEvent>()->kind.value_or("");
        adds += kind == "add";
        removes += kind == "remove";
        return Dynamic();
    }));
    Dynamic last(top->get(99));
    // Selected above the node, shown at the end.
    tree->set_selectedIndex(50);
    // Scrolls to the bottom so that the node being opened is in view and its new rows really have
    // to be laid out. Settling before the clock starts keeps the cost of scrolling out of the
    // result.
    tree->dataGroup->set_verticalScrollPosition(tree->dataGroup->get_contentHeight() - tree->dataGroup->get_height());
    settleLayout();

    using Clock = std::chrono::steady_clock;
    auto t0 = Clock::now();
    tree->expandItem(last);
    // Inside the timed stretch, so the bound covers the layout as well as the change to the
    // collection.
    settleLayout();
    double openMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    EXPECT_EQ(adds, 1000);
    EXPECT_EQ(xml->get_length(), 100 * 1001);
    // The new rows come in below row 50, so the index must not move.
    EXPECT_EQ(tree->get_selectedIndex(), 50);

    t0 = Clock::now();
    tree->expandItem(last, false);
    settleLayout();
    double closeMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    EXPECT_EQ(removes, 1000);
    // Generous bounds (sanitizer builds included); an optimised build takes under 10 ms,
    // while per-row work across the 100,000 rows takes seconds.
    EXPECT_LT(openMs, 1000) << "open";
    EXPECT_LT(closeMs, 1000) << "close";
    // Stored in the test report, where the times can be read even when the bounds hold.
    RecordProperty("openMs", std::to_string(openMs));
    RecordProperty("closeMs", std::to_string(closeMs));
}
}  // namespace
