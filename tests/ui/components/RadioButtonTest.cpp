// Radio buttons as a user meets them: clicked at stage points in containers on the
// headless stage, grouped by name across containers, with the group's selection, value,
// enabled flag and veto.
#include "tests/ui/components/ButtonSupport.h"
#include "ui/components/Group.h"
#include "ui/components/RadioButton.h"
#include "ui/components/RadioButtonGroup.h"
#include "ui/display/SharedMap.h"

using namespace buttontest;

namespace {
class RadioButtonTest : public ButtonTest {
protected:
    // Two containers side by side; a in the first, b in the second (one level deeper).
    void SetUp() override {
        ButtonTest::SetUp();
        left = make<Group>();
        right = make<Group>();
        inner = make<Group>();
        right->set_x(200);
        stage()->addChild(left.get());
        stage()->addChild(right.get());
        right->addElement(inner.get());
        a = radio("A", left.get(), 0);
        b = radio("B", inner.get(), 0);
        settleLayout();
    }
    static Ref<RadioButton> radio(const String& label, Group* parent, double y) {
        auto r = make<RadioButton>();
        r->set_label(label);
        r->set_y(y);
        r->set_width(100);
        r->set_height(20);
        parent->addElement(r.get());
        return r;
    }
    Ref<Group> left, right, inner;
    Ref<RadioButton> a, b;
};
}  // namespace

TEST_F(RadioButtonTest, ButtonsOfOneNameShareAGroupAcrossContainers) {
    Ref<RadioButtonGroup> g = a->get_group();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g, b->get_group());
    EXPECT_EQ(g->name, "radioGroup");
    EXPECT_EQ(g->get_numRadioButtons(), 2);
    // Shallower first: a sits one level above b.
    EXPECT_EQ(g->getRadioButtonAt(0), a);
    EXPECT_EQ(g->getRadioButtonAt(1), b);
    EXPECT_EQ(a->indexNumber, 0);
    EXPECT_EQ(b->indexNumber, 1);
    EXPECT_EQ(g->getRadioButtonAt(2), nullptr);
    // Under one parent, by element index.
    auto c = radio("C", left.get(), 30);
    left->setElementIndex(c.get(), 0);
    settleLayout();
    EXPECT_EQ(g->getRadioButtonAt(0), c);
    EXPECT_EQ(g->getRadioButtonAt(1), a);
}

TEST_F(RadioButtonTest, ClickingAnotherButtonMovesTheSelection) {
    Ref<RadioButtonGroup> g = a->get_group();
    click(10, 10);
    ASSERT_TRUE(a->get_selected());
    EXPECT_EQ(g->get_selection(), a);
    EventLog log;
    log.watch(a.get(), {"valueCommit", "change", "buttonDown"}, "A");
    log.watch(b.get(), {"valueCommit", "change", "buttonDown"}, "B");
    log.watch(g.get(), {"valueCommit", "change"}, "group");
    click(210, 10);
    EXPECT_EQ(log.take(), (std::vector<String>{"B:buttonDown", "B:valueCommit", "B:change", "A:valueCommit",
                                               "A:change", "group:change", "group:valueCommit"}));
    EXPECT_TRUE(b->get_selected());
    EXPECT_FALSE(a->get_selected());
    EXPECT_EQ(g->get_selection(), b);
    EXPECT_EQ(skinState(b.get()), "overAndSelected");
    EXPECT_EQ(skinState(a.get()), "up");
    // The selected one again: only the press.
    click(210, 10);
    EXPECT_EQ(log.take(), (std::vector<String>{"B:buttonDown"}));
    EXPECT_TRUE(b->get_selected());
}

TEST_F(RadioButtonTest, SelectionsMadeByCode) {
    Ref<RadioButtonGroup> g = a->get_group();
    EventLog log;
    log.watch(a.get(), {"valueCommit", "change"}, "A");
    log.watch(b.get(), {"valueCommit", "change"}, "B");
    log.watch(g.get(), {"valueCommit", "change"}, "group");
    // The button's flag: at once; the group follows in the display-list pass.
    a->set_selected(true);
    EXPECT_EQ(log.take(), (std::vector<String>{"A:valueCommit"}));
    EXPECT_EQ(g->get_selection(), nullptr);
    settleLayout();
    EXPECT_EQ(g->get_selection(), a);
    EXPECT_EQ(log.take(), (std::vector<String>{"group:valueCommit"}));
    // The group's selection: no "change" anywhere.
    g->set_selection(b.get());
    EXPECT_EQ(log.take(), (std::vector<String>{"A:valueCommit", "B:valueCommit", "group:valueCommit"}));
    g->set_selection(b.get());
    settleLayout();
    EXPECT_TRUE(log.take().empty());
}

TEST_F(RadioButtonTest, ValuesSelectNowOrWhenAMatchingButtonJoins) {
    Ref<RadioButtonGroup> g = a->get_group();
    EXPECT_TRUE(g->get_selectedValue().isNull());
    a->set_value(Dynamic(1));
    g->set_selectedValue(Dynamic(1));
    EXPECT_EQ(g->get_selection(), a);
    // A label matches too; a selection without a value reads its label.
    g->set_selectedValue(Dynamic("B"));
    EXPECT_EQ(g->get_selection(), b);
    EXPECT_EQ(g->get_selectedValue().toString(), "B");
    // Nothing matches: the request waits for a button that joins later.
    g->set_selectedValue(Dynamic("late"));
    EXPECT_EQ(g->get_selection(), b);
    auto c = radio("C", left.get(), 30);
    c->set_value(Dynamic("late"));
    settleLayout();
    EXPECT_EQ(g->get_selection(), c);
    EXPECT_TRUE(c->get_selected());
    EXPECT_FALSE(b->get_selected());
    // A new value of the selected member is a committed value of the group.
    int commits = 0;
    g->addEventListener("valueCommit", closure([&](const DynArgs&) { return Dynamic(++commits); }));
    c->set_value(Dynamic("later"));
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(g->get_selectedValue().toString(), "later");
}

TEST_F(RadioButtonTest, LeavingItsParentTakesTheSelectedButtonOutOfItsGroup) {
    Ref<RadioButtonGroup> g = a->get_group();
    click(210, 10);
    ASSERT_EQ(g->get_selection(), b);
    int changes = 0;
    g->addEventListener("change", closure([&](const DynArgs&) { return Dynamic(++changes); }));
    ElementRef held = inner->removeElement(b.get());
    EXPECT_EQ(g->get_selection(), nullptr);
    EXPECT_EQ(g->get_numRadioButtons(), 1);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(b->get_selected());
    // Back on a parent: a member again, and still selected, so the selection again.
    left->addElement(b.get());
    settleLayout();
    EXPECT_EQ(g->get_numRadioButtons(), 2);
    EXPECT_EQ(g->get_selection(), b);
}

TEST_F(RadioButtonTest, AVetoKeepsTheSelectionAndTheClickedButtonUnselected) {
    Ref<RadioButtonGroup> g = a->get_group();
    click(10, 10);
    int asked = 0;
    g->checkSelectionFunction = closure([&](const DynArgs& args) {
        ++asked;
        return Dynamic(args[0].asObject() != b.get());
    });
    click(210, 10);
    settleLayout();
    EXPECT_EQ(asked, 1) << "the veto is asked once";
    EXPECT_EQ(g->get_selection(), a);
    EXPECT_TRUE(a->get_selected());
    EXPECT_FALSE(b->get_selected()) << "one button selected, the group's";
    EXPECT_EQ(skinState(b.get()), "over");
    // Code assignments meet the veto too; a value moves on to the next match.
    g->set_selection(b.get());
    EXPECT_EQ(g->get_selection(), a);
    auto c = radio("C", left.get(), 30);
    settleLayout();
    b->set_value(Dynamic("v"));
    c->set_value(Dynamic("v"));
    g->set_selectedValue(Dynamic("v"));
    EXPECT_EQ(g->get_selection(), c);
}

TEST_F(RadioButtonTest, ADisabledGroupDisablesEveryMember) {
    Ref<RadioButtonGroup> g = a->get_group();
    click(10, 10);
    g->set_enabled(false);
    settleLayout();
    EXPECT_TRUE(a->getField("_enabled").toBool()) << "the component's own flag stays";
    EXPECT_FALSE(a->get_enabled());
    EXPECT_EQ(skinState(a.get()), "disabledAndSelected");
    EXPECT_EQ(skinState(b.get()), "disabled");
    EventLog log;
    log.watch(b.get(), {"buttonDown", "change"}, "B");
    click(210, 10);
    EXPECT_TRUE(log.take().empty());
    EXPECT_FALSE(b->get_selected());
    g->set_enabled(true);
    settleLayout();
    EXPECT_EQ(skinState(a.get()), "upAndSelected");
}

TEST_F(RadioButtonTest, GroupsAreNamedInCreationOrder) {
    int first = RadioButtonGroup::get_groupCount();
    auto g1 = make<RadioButtonGroup>();
    auto g2 = make<RadioButtonGroup>();
    EXPECT_EQ(g1->name, "radioButtonGroup" + std::to_string(first));
    EXPECT_EQ(g2->name, "radioButtonGroup" + std::to_string(first + 1));
    // A group given by object names its buttons' group; a group by name is created once.
    auto c = radio("C", left.get(), 30);
    c->set_group(g1.get());
    EXPECT_EQ(c->get_groupName(), g1->name);
    settleLayout();
    EXPECT_EQ(g1->getRadioButtonAt(0), c);
    EXPECT_EQ(a->get_group()->get_numRadioButtons(), 2);
    c->set_groupName("other");
    EXPECT_EQ(g1->get_numRadioButtons(), 0);
    settleLayout();
    EXPECT_EQ(c->get_group()->name, "other");
    EXPECT_EQ(RadioButton::automaticRadioButtonGroups->get("other").asObject(), c->get_group().get());
}
