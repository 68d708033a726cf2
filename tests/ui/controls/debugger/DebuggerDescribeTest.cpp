// How the debugger describes objects as rows and follows a row back to its object.
#include <gtest/gtest.h>
#include "ui/UiTestStage.h"
#include "compat/FastXML.h"
#include "compat/FastXMLList.h"
#include "kit/display/Sprite.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassInfo.h"
#include "runtime/Containers.h"
#include "runtime/Exception.h"
#include "ui/components/Group.h"
#include "ui/controls/debugger/Debugger.h"
#include "ui/events/TreeEvent.h"

namespace {

// Checks the rows that describe() builds for arrays, dynamic objects, registered classes and
// display containers, and how getTargetByItem() turns such a row back into a value. describe()
// returns a FastXML element whose children are the rows; labelFunc gives a row's text, and a
// single nested element named child marks a row that can be opened but is not filled yet. A row
// carries only a key, so the tests that follow rows back first set the _currentTarget field, from
// which the keys are resolved. The two small classes below supply members whose rows are known in
// advance.
class Described : public Sprite {
    RT_CLASS(Described)
public:
    Ref<Object> zeta;
    // Shares its beginning with the children[n] keys, so a lookup that tested only the prefix
    // would take it for a place in the display list.
    String childrenKey = "by name";
    // Raises on every read, so describing an instance covers a member whose value cannot be had.
    String get_broken() { throwFault(Fault::NullObjectReference); }
};

class Leaf : public Object {
    RT_CLASS(Leaf)
public:
    String word = "deep";
    // Stays null, to give a row that has a value text but must not open.
    Ref<Object> nothing;
};

// The rows under an element as their labels.
std::vector<String> labels(Debugger* d, const Ref<FastXML>& parent) {
    std::vector<String> out;
    Ref<FastXMLList> kids = parent->getChildren("*");
    for (int i = 0; i < kids->length(); ++i) {
        Ref<FastXML> k = kids->get(i);
        // Leaves out the placeholder of an unfilled row, which is no row itself and has no key to
        // show.
        if (k->localName() == "child") continue;
        out.push_back(d->labelFunc(Dynamic(k)));
    }
    return out;
}

// Looks at direct children only, so a nested row takes one call per level. Returns null when the
// key is missing; opens() and a chained rowKeyed() dereference their argument and need a row that
// exists.
Ref<FastXML> rowKeyed(const Ref<FastXML>& parent, const String& key) {
    Ref<FastXMLList> kids = parent->getChildren("*");
    for (int i = 0; i < kids->length(); ++i)
        if (kids->get(i)->getAttribute("key").toString() == key) return kids->get(i);
    return nullptr;
}

// True only while the placeholder is the sole child. Once real rows have replaced it this gives
// false, although the row can still be opened.
bool opens(const Ref<FastXML>& row) {
    Ref<FastXMLList> kids = row->getChildren("*");
    return kids->length() == 1 && kids->get(0)->localName() == "child";
}

// Compares whole labels and gives -1 for a missing one, so a check for >= 0 means "is present".
int indexOf(const std::vector<String>& v, const String& s) {
    auto it = std::find(v.begin(), v.end(), s);
    return it == v.end() ? -1 : int(it - v.begin());
}

class DebuggerDescribeTest : public ::testing::Test {
protected:
    void SetUp() override { clearUiTestStage(); }
    void TearDown() override { clearUiTestStage(); }
    Ref<Debugger> d = make<Debugger>();
};

}  // namespace

// The names registered here have a dot before the class, while rows print "::" there:
// "test.debugger.Leaf" shows as [test.debugger::Leaf].
RT_REGISTER_CLASS(Described, "test.debugger.Described", Sprite) {
    RT_FIELD(zeta);
    RT_FIELD(childrenKey);
    RT_PROP_ONLY_READONLY(broken);
}
RT_REGISTER_CLASS(Leaf, "test.debugger.Leaf", Object) {
    RT_FIELD(word);
    RT_FIELD(nothing);
}

TEST_F(DebuggerDescribeTest, ArraysAnonymousObjectsAndNullsFollowTheValueRule) {
    Ref<FastXML> a = d->describe(Dynamic(Array::of({Dynamic(1), Dynamic(2), Dynamic(3)})));
    EXPECT_EQ(labels(d.get(), a), (std::vector<String>{"[0] : 1", "[1] : 2", "[2] : 3"}));
    EXPECT_FALSE(opens(rowKeyed(a, "[1]")));

    Ref<FastXML> o = d->describe(Dynamic(DynamicObject::of({{"b", Dynamic(1)}, {"a", Dynamic("x")}})));
    // Given as b, then a: members come out sorted by key, whereas array rows keep their index
    // order.
    EXPECT_EQ(labels(d.get(), o), (std::vector<String>{"a : x", "b : 1"}));

    auto leaf = make<Leaf>();
    Ref<FastXML> l = d->describe(Dynamic(leaf));
    EXPECT_EQ(labels(d.get(), l), (std::vector<String>{"nothing : null", "word : deep"}));
    EXPECT_FALSE(opens(rowKeyed(l, "nothing")));

    // An object value opens; its row names the qualified class.
    Ref<FastXML> nested = d->describe(Dynamic(Array::of({Dynamic(leaf)})));
    EXPECT_EQ(labels(d.get(), nested), (std::vector<String>{"[0] : [test.debugger::Leaf]"}));
    EXPECT_TRUE(opens(rowKeyed(nested, "[0]")));
}

TEST_F(DebuggerDescribeTest, ADisplayContainerListsChildrenThenParentThenOthersThenLayoutRows) {
    auto c = make<Described>();
    c->zeta = make<Leaf>();
    c->addChild(make<Sprite>().get());
    c->addChild(make<Group>().get());
    auto holder = make<Sprite>();
    holder->addChild(c.get());
    Ref<FastXML> r = d->describe(Dynamic(c));
    std::vector<String> top = labels(d.get(), r);
    // The reads up to top[3] and the range from begin() + 4 need this many: two children, the
    // parent, the group and at least one layout row.
    ASSERT_GE(top.size(), 5u);
    EXPECT_EQ(top[0], "children[0] : [kit.display::Sprite]");
    EXPECT_EQ(top[1], "children[1] : [org.zavevuzo.kivUI.components::Group]");
    EXPECT_EQ(top[2], "parent : [kit.display::Sprite]");
    // The group row has a key but no value, so its label is the bare key without " : ".
    EXPECT_EQ(top[3], "其他属性");
    EXPECT_TRUE(opens(rowKeyed(r, "children[0]")));
    EXPECT_TRUE(opens(rowKeyed(r, "parent")));
    // The parent row is there once, not again among the layout rows.
    EXPECT_EQ(std::count(top.begin(), top.end(), top[2]), 1);
    // The secondary members sit in the group, sorted; the layout ones follow it, sorted.
    Ref<FastXML> others = rowKeyed(r, "其他属性");
    std::vector<String> inGroup = labels(d.get(), others);
    EXPECT_GE(indexOf(inGroup, "zeta : [test.debugger::Leaf]"), 0);
    EXPECT_GE(indexOf(inGroup, "childrenKey : by name"), 0);
    EXPECT_TRUE(std::is_sorted(inGroup.begin(), inGroup.end()));
    std::vector<String> layout(top.begin() + 4, top.end());
    EXPECT_TRUE(std::is_sorted(layout.begin(), layout.end()));
    EXPECT_GE(indexOf(layout, "alpha : 1"), 0);
    // The check before rules out -1 for alpha, so a missing x row, which gives -1 here, fails as
    // well.
    EXPECT_LT(indexOf(layout, "alpha : 1"), indexOf(layout, "x : 0"));
    // The stage never shows; a raising getter leaves its key alone and the rest goes on.
    for (const String& s : top) EXPECT_NE(s.rfind("stage", 0), 0u) << s;
    EXPECT_GE(indexOf(inGroup, "broken"), 0);
    holder->removeChild(c.get());
}

// The parent row by class path, for objects at each place of a display list: it follows
// the children rows, opens when there is a parent, and leads back to it.
TEST_F(DebuggerDescribeTest, TheParentRowFollowsTheChildrenAndLeadsToTheParent) {
    // Created by its registered name and driven through setField and callMethod, so the reflective
    // way into describe() and getTargetByItem() is covered too.
    Ref<Object> inspector = ClassRegistry::find("org.zavevuzo.kivUtils.Debugger")->create({});
    auto top = make<Described>();
    auto middle = make<Sprite>();
    auto leaf = make<Sprite>();
    top->addChild(middle.get());
    middle->addChild(leaf.get());
    middle->addChild(make<Sprite>().get());
    struct Case {
        const char* what;
        Ref<DisplayObject> target;
        // Doubles as the index of the parent row: with 2 children, rows 0 and 1 are theirs and row
        // 2 is the parent.
        int children;
        const char* parentLabel;
        DisplayObject* parent;
    } cases[] = {
        {"two children and a container above", middle, 2, "parent : [test.debugger::Described]", top.get()},
        {"no children", leaf, 0, "parent : [kit.display::Sprite]", middle.get()},
        {"at the top", top, 1, "parent : null", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // describe() is handed its object, but getTargetByItem() gets only a row, so the field has
        // to name the same object in each case.
        inspector->setField("_currentTarget", Dynamic(c.target));
        Ref<FastXML> r = inspector->callMethod("describe", {Dynamic(c.target)}).asRef<FastXML>();
        ASSERT_TRUE(r);
        std::vector<String> rows = labels(d.get(), r);
        ASSERT_GT(rows.size(), size_t(c.children));
        for (int i = 0; i < c.children; ++i) EXPECT_EQ(rows[size_t(i)].rfind("children[" + std::to_string(i) + "]", 0), 0u);
        EXPECT_EQ(rows[size_t(c.children)], c.parentLabel);
        Ref<FastXML> parentRow = rowKeyed(r, "parent");
        EXPECT_EQ(opens(parentRow), c.parent != nullptr);
        EXPECT_EQ(inspector->callMethod("getTargetByItem", {Dynamic(parentRow)}).asObject(), c.parent);
    }
    inspector->setField("_currentTarget", Dynamic());
}

TEST_F(DebuggerDescribeTest, RowsLeadBackToTheirObjects) {
    auto c = make<Described>();
    auto leaf = make<Leaf>();
    auto child = make<Described>();
    child->zeta = leaf;
    c->addChild(make<Sprite>().get());
    c->addChild(child.get());
    d->setField("_currentTarget", Dynamic(c));

    // Open children[1], then its zeta (inside the group of others), as the tree does.
    Ref<FastXML> root = d->describe(Dynamic(c));
    Ref<FastXML> row1 = rowKeyed(root, "children[1]");
    EXPECT_EQ(d->getTargetByItem(Dynamic(row1)).asObject(), child.get());
    // Swaps the placeholder for the child's rows. They now hang under row1, so the way up from any
    // of them passes through children[1].
    row1->setChildren(Dynamic(d->describe(d->getTargetByItem(Dynamic(row1)))->getChildren("*")));
    Ref<FastXML> zetaRow = rowKeyed(rowKeyed(row1, "其他属性"), "zeta");
    ASSERT_TRUE(zetaRow);
    // The path is children[1], then zeta. The group row between them stands for no member and has
    // to be passed over.
    EXPECT_EQ(d->getTargetByItem(Dynamic(zetaRow)).asObject(), leaf.get());
    zetaRow->setChildren(Dynamic(d->describe(Dynamic(leaf))->getChildren("*")));
    Ref<FastXML> wordRow = rowKeyed(zetaRow, "word");
    EXPECT_EQ(d->getTargetByItem(Dynamic(wordRow)).toString(), "deep");

    // A key that only starts with "children" is a member name.
    Ref<FastXML> byName = rowKeyed(rowKeyed(root, "其他属性"), "childrenKey");
    EXPECT_EQ(d->getTargetByItem(Dynamic(byName)).toString(), "by name");

    // The display list changed under the row: null, nothing raised.
    c->removeChildAt(1);
    // One child is left, so index 1 is out of range; wordRow fails with it because its path runs
    // through the same row.
    EXPECT_TRUE(d->getTargetByItem(Dynamic(row1)).isNull());
    EXPECT_TRUE(d->getTargetByItem(Dynamic(wordRow)).isNull());
    Ref<FastXML> stale = FastXML::parse("<root><item key=\"children[5]\"/></root>")->getChildren("*")->get(0);
    EXPECT_TRUE(d->getTargetByItem(Dynamic(stale)).isNull());
}

TEST_F(DebuggerDescribeTest, ClassNamesLabelsAndTheTargetAnnouncement) {
    EXPECT_EQ(d->getClassName(Dynamic(make<Group>())), "Group");
    EXPECT_EQ(d->getClassName(Dynamic(7)), "int");
    EXPECT_EQ(d->labelFunc(Dynamic(FastXML::parse("<item key=\"k\"/>"))), "k");
    EXPECT_EQ(d->labelFunc(Dynamic(FastXML::parse("<item key=\"x\" value=\"12\"/>"))), "x : 12");

    // Setting the target announces it on the singleton, cancelable, index -1.
    std::vector<Object*> items;
    Debugger::get_instance()->addEventListener(TreeEvent::ITEM_OPEN, closure([&](const DynArgs& a) {
        auto* e = a[0].as<TreeEvent>();
        EXPECT_TRUE(e->cancelable);
        EXPECT_FALSE(e->bubbles);
        EXPECT_EQ(e->itemIndex, -1);
        // Collects one entry per event, so the comparison at the end also shows that one
        // assignment announces once.
        items.push_back(e->item.asObject());
        return Dynamic();
    }));
    auto s = make<Sprite>();
    d->setField("currentTarget", Dynamic(s));
    EXPECT_EQ(d->get_currentTarget(), s.get());
    EXPECT_EQ(items, (std::vector<Object*>{s.get()}));
}

TEST_F(DebuggerDescribeTest, ShowingOrClosingBeforeTheStartRaisesANullReference) {
    for (const char* call : {"show", "close"}) {
        try {
            if (String(call) == "show")
                d->callMethod("show", {});
            else
                d->callMethod("close", {Dynamic()});
            // Reached only when the call returned normally, which would otherwise pass unnoticed.
            ADD_FAILURE() << call << " before initDebugger did not raise";
        } catch (const DynamicException& e) {
            EXPECT_EQ(e.value().toString(), "Null Object Reference") << call;
        }
    }
    // The failed show must not have left the debugger on a display list.
    EXPECT_EQ(d->get_parent(), nullptr);
}
