/*
 * Checks how Group keeps its element list, its display list and its events in step while elements
 * are added, moved, swapped and removed. Most tests start from three components added in order and
 * compare both lists as index sequences, so {1, 2, 0} means that the first component went to the
 * end. A log of add and remove events shows which operations count as a change of membership and
 * in what order they are announced. Failures are turned into text, so that kind and message are
 * compared at once. The later tests put the group on the shared stage and settle the layout,
 * because drawing and placing happen only there.
 */
#include <gtest/gtest.h>
#include "UiTestStage.h"
#include "kit/display/Error.h"
#include "runtime/Bind.h"
#include "runtime/Exception.h"
#include "ui/components/Group.h"
#include "ui/events/ElementExistenceEvent.h"
#include "ui/layouts/BasicLayout.h"

namespace {
// Listens for "elementAdd" and "elementRemove" and writes "<name>+<index>" / "<name>-<index>".
struct ElementLog {
    // One list for all watched groups, so the order of events between two groups shows as well.
    std::vector<String> lines;
    void watch(Group* g, const String& name) {
        // The name is copied into each closure and the sign points to a string literal, so both
        // stay valid after watch returns. The log itself is captured by address and must outlive
        // the dispatches.
        auto record = [this, name](const char* sign) {
            return closure([this, name, sign](const DynArgs& a) {
                auto* e = a[0].as<ElementExistenceEvent>();
                lines.push_back(name + sign + std::to_string(e->index));
                return Dynamic();
            });
        };
        g->addEventListener(ElementExistenceEvent::ELEMENT_ADD, record("+"));
        g->addEventListener(ElementExistenceEvent::ELEMENT_REMOVE, record("-"));
    }
};

// The element list as the display list shows it, as indices into `all`.
std::vector<int> displayOrder(Group* g, const std::vector<Ref<UIComponent>>& all) {
    // Children that are not in the given list are skipped, so an unexpected child does not show
    // here; tests that care also check the count.
    std::vector<int> order;
    for (int i = 0; i < g->get_numChildren(); ++i)
        for (size_t j = 0; j < all.size(); ++j)
            if (g->getChildAt(i) == all[j].get()) order.push_back(int(j));
    return order;
}

// Reads the element list, which is kept apart from the display list. Comparing both after an
// operation shows when one was changed without the other.
std::vector<int> elementOrder(Group* g, const std::vector<Ref<UIComponent>>& all) {
    std::vector<int> order;
    for (int i = 0; i < g->get_numElements(); ++i)
        for (size_t j = 0; j < all.size(); ++j)
            if (g->getElementAt(i).object() == all[j].get()) order.push_back(int(j));
    return order;
}

// Runs the call and describes the outcome: an Error object gives "RangeError: ..." from its class
// and message, any other thrown value gives "value: ...", and a normal return gives "nothing
// thrown". Only DynamicException is caught; other C++ exceptions pass through.
String thrownMessage(const std::function<void()>& f) {
    try {
        f();
    } catch (const DynamicException& e) {
        if (Error* err = asError(e.value())) return err->getClass()->shortName() + ": " + err->message;
        return "value: " + e.value().toString();
    }
    return "nothing thrown";
}

class GroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearUiTestStage();
        for (int i = 0; i < 3; ++i) e.push_back(make<UIComponent>());
    }
    void TearDown() override { clearUiTestStage(); }
    // a, b, c added in order.
    Ref<Group> filled() {
        auto g = make<Group>();
        for (auto& x : e) g->addElement(x.get());
        return g;
    }
    // Holds a reference of its own to each component, so they outlive their removal from a group
    // and can still be checked.
    std::vector<Ref<UIComponent>> e;
};
}  // namespace

TEST_F(GroupTest, AddingAtTheEndAppendsAndPastItThrowsTheRangeText) {
    auto g = filled();
    EXPECT_EQ(elementOrder(g.get(), e), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(displayOrder(g.get(), e), (std::vector<int>{0, 1, 2}));
    auto d = make<UIComponent>();
    // With three elements, index 3 means append and index 4 is the first one out of range. The
    // refused call must leave no trace: the count stays 3 and the component has no parent.
    EXPECT_EQ(thrownMessage([&] { g->addElementAt(d.get(), 4); }), "RangeError: 索引:\"4\"超出可视元素索引范围");
    EXPECT_EQ(g->get_numElements(), 3);
    EXPECT_EQ(d->get_parent(), nullptr);
    g->addElementAt(d.get(), 3);
    EXPECT_EQ(g->getElementAt(3).object(), d.get());
    EXPECT_EQ(thrownMessage([&] { g->getElementAt(-1); }), "RangeError: 索引:\"-1\"超出可视元素索引范围");
    // The group itself is answered back unchecked.
    EXPECT_EQ(g->addElementAt(g.get(), 99), static_cast<IVisualElement*>(g.get()));
    // Three from the start and the one appended; adding the group to itself with index 99 neither
    // threw nor changed the list.
    EXPECT_EQ(g->get_numElements(), 4);
}

TEST_F(GroupTest, AddingAChildAgainMovesItToTheEndWithoutEvents) {
    auto g = filled();
    ElementLog log;
    log.watch(g.get(), "g");
    g->addElement(e[0].get());
    // The others close up, so the order goes from {0, 1, 2} to {1, 2, 0} and no element appears
    // twice.
    EXPECT_EQ(elementOrder(g.get(), e), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(displayOrder(g.get(), e), (std::vector<int>{1, 2, 0}));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(GroupTest, AnElementOfAnotherGroupLeavesItFirst) {
    auto g = filled();
    auto other = make<Group>();
    ElementLog log;
    log.watch(g.get(), "g");
    log.watch(other.get(), "other");
    other->addElement(e[1].get());
    // The old group reports the removal before the new one reports the addition, each with the
    // index in its own list: 1 where the element stood, 0 where it arrives.
    EXPECT_EQ(log.lines, (std::vector<String>{"g-1", "other+0"}));
    EXPECT_EQ(elementOrder(g.get(), e), (std::vector<int>{0, 2}));
    EXPECT_EQ(e[1]->get_parent(), other.get());
}

TEST_F(GroupTest, AnElementHeldOnlyByItsOldGroupSurvivesTheMove) {
    auto g = make<Group>();
    auto other = make<Group>();
    // The reference that made the component ends with this statement, which leaves the group to
    // keep it alive. The move must therefore hold on to it between leaving one group and joining
    // the other.
    g->addElement(make<UIComponent>().get());
    ElementRef only = g->getElementAt(0);
    other->addElement(only);
    EXPECT_EQ(other->getElementAt(0), only);
    EXPECT_EQ(g->get_numElements(), 0);
}

TEST_F(GroupTest, RemovalsAndTheirEvents) {
    auto g = filled();
    ElementLog log;
    log.watch(g.get(), "g");
    auto stranger = make<UIComponent>();
    // An element that is not in the group has index -1, and that index is what the range error
    // reports.
    EXPECT_EQ(thrownMessage([&] { g->removeElement(stranger.get()); }), "RangeError: 索引:\"-1\"超出可视元素索引范围");
    g->removeAllElements();
    // Removal runs from the last to the first, so each reported index is the true position and the
    // elements still waiting do not shift.
    EXPECT_EQ(log.lines, (std::vector<String>{"g-2", "g-1", "g-0"}));
    EXPECT_EQ(g->get_numChildren(), 0);
    EXPECT_EQ(e[0]->get_parent(), nullptr);
}

// One listener serves both events and notes whether the element has the group as its parent at
// that moment. True both times means that an addition is announced once the child is in and a
// removal while it is still there.
TEST_F(GroupTest, TheEventOfAnAdditionFollowsTheChildAndOfARemovalPrecedesIt) {
    auto g = make<Group>();
    std::vector<bool> childThen;
    auto check = closure([&](const DynArgs& a) {
        auto* ev = a[0].as<ElementExistenceEvent>();
        childThen.push_back(dynamic_cast<UIComponent*>(ev->element.get())->get_parent() == g.get());
        EXPECT_FALSE(ev->bubbles || ev->cancelable);
        return Dynamic();
    });
    g->addEventListener(ElementExistenceEvent::ELEMENT_ADD, check);
    g->addEventListener(ElementExistenceEvent::ELEMENT_REMOVE, check);
    g->addElement(e[0].get());
    g->removeElement(e[0].get());
    EXPECT_EQ(childThen, (std::vector<bool>{true, true}));
}

TEST_F(GroupTest, SwapsAndMoves) {
    auto g = filled();
    ElementLog log;
    log.watch(g.get(), "g");
    // Exchanges the two ends and leaves the middle alone, so {0, 1, 2} becomes {2, 1, 0} in both
    // lists.
    g->swapElementsAt(2, 0);
    EXPECT_EQ(elementOrder(g.get(), e), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(displayOrder(g.get(), e), (std::vector<int>{2, 1, 0}));
    g->swapElementsAt(1, 1);
    EXPECT_EQ(elementOrder(g.get(), e), (std::vector<int>{2, 1, 0}));
    // The first index is valid and the second is not. Both have to be checked before anything
    // moves, since the order must be unchanged afterwards.
    EXPECT_EQ(thrownMessage([&] { g->swapElementsAt(0, 3); }), "RangeError: 索引:\"3\"超出可视元素索引范围");
    EXPECT_EQ(elementOrder(g.get(), e), (std::vector<int>{2, 1, 0}));
    g->swapElements(e[2].get(), e[0].get());
    EXPECT_EQ(elementOrder(g.get(), e), (std::vector<int>{0, 1, 2}));

    // The index is the final position: component 0 leaves the front, the others move down by one,
    // and it ends last, at 2.
    g->setElementIndex(e[0].get(), 2);
    EXPECT_EQ(elementOrder(g.get(), e), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(displayOrder(g.get(), e), (std::vector<int>{1, 2, 0}));
    // Unlike in addElementAt, the count itself is out of range here, because the element is
    // already one of the three.
    EXPECT_EQ(thrownMessage([&] { g->setElementIndex(e[0].get(), 3); }), "RangeError: 索引:\"3\"超出可视元素索引范围");
    EXPECT_TRUE(log.lines.empty());  // moving is no addition or removal
}

TEST_F(GroupTest, ContentAssignedBeforeCreateChildrenIsAppliedThen) {
    auto g = make<Group>();
    ElementLog log;
    log.watch(g.get(), "g");
    auto list = make<Array>();
    for (auto& x : e) list->push(Dynamic(x));
    // Before the children are created the array is only remembered: the flag is set and the same
    // array is answered back, but no child is added and no event sent.
    g->setField("elementsContent", Dynamic(list));
    EXPECT_TRUE(g->getField("elementsContentChanged").toBool());
    EXPECT_EQ(g->getElementsContent(), list);  // kept as given
    EXPECT_EQ(g->get_numChildren(), 0);
    EXPECT_TRUE(log.lines.empty());

    g->initialize();
    EXPECT_FALSE(g->getField("elementsContentChanged").toBool());
    EXPECT_EQ(displayOrder(g.get(), e), (std::vector<int>{0, 1, 2}));
    // The stored array already serves as the element list when it is applied, so it is first
    // emptied from the back, with removal events, and then added from the front. Listeners thus
    // hear removals of elements that were never children.
    EXPECT_EQ(log.lines, (std::vector<String>{"g-2", "g-1", "g-0", "g+0", "g+1", "g+2"}));
}

TEST_F(GroupTest, ContentAssignedAfterCreateChildrenIsACopy) {
    auto g = make<Group>();
    g->initialize();
    auto old = make<UIComponent>();
    g->addElement(old.get());
    auto list = make<Array>();
    list->push(Dynamic(e[0]));
    list->push(Dynamic(e[1]));
    g->set_elementsContent(list);
    // Pushed into the caller's array after the assignment. The group works on a list of its own by
    // then, so component 2 does not appear.
    list->push(Dynamic(e[2]));
    EXPECT_EQ(elementOrder(g.get(), e), (std::vector<int>{0, 1}));
    // New content replaces the old, so the earlier element loses its parent.
    EXPECT_EQ(old->get_parent(), nullptr);
    EXPECT_NE(g->getElementsContent(), list);
    // A null list empties the group.
    g->set_elementsContent(nullptr);
    EXPECT_EQ(g->get_numElements(), 0);
    EXPECT_EQ(g->get_numChildren(), 0);
}

TEST_F(GroupTest, NullElementsFailWithTheNullReference) {
    auto g = filled();
    // The thrown value is no Error object, hence the "value:" form. Nothing may have been inserted
    // by then, so the count stays 3.
    EXPECT_EQ(thrownMessage([&] { g->addElement(nullptr); }), "value: Null Object Reference");
    EXPECT_EQ(thrownMessage([&] { g->addElementAt(nullptr, 0); }), "value: Null Object Reference");
    EXPECT_EQ(g->get_numElements(), 3);
}

TEST_F(GroupTest, KitChildOperationsAreRefusedWithTheirReplacement) {
    auto g = filled();
    auto s = make<Sprite>();
    // The part of the message that is the same for each refused method; the name of the method
    // goes before it and its replacement after it.
    const String mid = "在此组件中不可用，若此组件为容器类，请使用";
    struct Case {
        std::function<void()> call;
        String first, last;
    };
    // Each case pairs a call with the two ends of its message. The lambdas refer to the locals of
    // this test and run only while those exist.
    std::vector<Case> cases = {
        {[&] { g->addChild(s.get()); }, "addChild()", "addElement()代替"},
        {[&] { g->addChildAt(s.get(), 0); }, "addChildAt()", "addElementAt()代替"},
        {[&] { g->removeChild(e[0].get()); }, "removeChild()", "removeElement()代替"},
        {[&] { g->removeChildAt(0); }, "removeChildAt()", "removeElementAt()代替"},
        {[&] { g->setChildIndex(e[0].get(), 1); }, "setChildIndex()", "setElementIndex()代替"},
        {[&] { g->swapChildren(e[0].get(), e[1].get()); }, "swapChildren()", "swapElements()代替"},
        {[&] { g->swapChildrenAt(0, 1); }, "swapChildrenAt()", "swapElementsAt()代替"},
    };
    // Refusal has to come before any effect: after all seven calls the order is unchanged and the
    // sprite still has no parent.
    for (auto& c : cases) EXPECT_EQ(thrownMessage(c.call), "Error: " + c.first + mid + c.last);
    EXPECT_EQ(displayOrder(g.get(), e), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(s->get_parent(), nullptr);
    // Also through a kit container pointer and by name.
    DisplayObjectContainer* kit = g.get();
    // Called through the base type, so the refusal must hold by virtual dispatch and not only
    // where the static type is Group.
    EXPECT_EQ(thrownMessage([&] { kit->addChild(s.get()); }), "Error: addChild()" + mid + "addElement()代替");
    EXPECT_EQ(Group::staticClass()->getStatic("errorStr").toString(), mid);
}

TEST_F(GroupTest, MouseListenersAreCountedAndDrawATransparentBackground) {
    auto g = make<Group>();
    uiTestStage()->addChild(g.get());
    // Wider than 4096 on purpose, so that the background has to be drawn as more than one
    // rectangle.
    g->set_width(5000);
    g->set_height(100);
    settleLayout();
    EXPECT_EQ(g->graphicsIfAny(), nullptr);  // no listener: nothing drawn

    auto onClick = closure([](const DynArgs&) { return Dynamic(); });
    g->addEventListener("click", onClick);
    EXPECT_EQ(g->mouseEventReferenceCount, 1);
    settleLayout();
    // The next line goes through this pointer, so the test stops here if nothing was drawn.
    ASSERT_NE(g->graphicsIfAny(), nullptr);
    const auto& list = g->graphicsIfAny()->commandList();
    std::vector<std::vector<double>> rects;
    for (const auto& cmd : list.commands)
        if (cmd.op == GraphicsCommand::Rect) rects.push_back({cmd.v[0], cmd.v[1], cmd.v[2], cmd.v[3]});
    // The width of 5000 is split at 4096: the first rectangle covers 0 to 4096 and the second the
    // remaining 904. Both have the full height of 100.
    EXPECT_EQ(rects, (std::vector<std::vector<double>>{{0, 0, 4096, 100}, {4096, 0, 904, 100}}));
    ASSERT_EQ(list.fills.size(), 1u);
    EXPECT_EQ(list.fills[0].color, 0xFFFFFFu);
    // An alpha of 0 keeps the fill out of sight while the area is still drawn, which gives the
    // mouse something to hit.
    EXPECT_EQ(list.fills[0].alpha, 0);

    // Drag types count only when added.
    g->addEventListener("dragEnter", onClick);
    g->removeEventListener("dragEnter", onClick);
    EXPECT_EQ(g->mouseEventReferenceCount, 2);
    g->removeEventListener("click", onClick);
    // The count goes 1, 2 with dragEnter, still 2 after its removal, and 1 once click is gone. As
    // it is not 0, the group still reports mouse listeners.
    EXPECT_EQ(g->mouseEventReferenceCount, 1);
    EXPECT_TRUE(g->getField("_hasMouseListeners").toBool());
}

TEST_F(GroupTest, AClippedGroupCoversOnlyItsVisibleWindow) {
    auto g = make<Group>();
    uiTestStage()->addChild(g.get());
    g->set_width(200);
    g->set_height(150);
    g->set_clipAndEnableScrolling(true);
    g->set_verticalScrollPosition(300);
    g->addEventListener("mouseDown", closure([](const DynArgs&) { return Dynamic(); }));
    settleLayout();
    ASSERT_NE(g->graphicsIfAny(), nullptr);
    std::vector<std::vector<double>> rects;
    for (const auto& cmd : g->graphicsIfAny()->commandList().commands)
        if (cmd.op == GraphicsCommand::Rect) rects.push_back({cmd.v[0], cmd.v[1], cmd.v[2], cmd.v[3]});
    // The drawing scrolls with the content, so the rectangle starts at y 300, the scroll position,
    // to lie under the visible 200 by 150 window.
    EXPECT_EQ(rects, (std::vector<std::vector<double>>{{0, 300, 200, 150}}));
}

TEST_F(GroupTest, TheDefaultLayoutPlacesElementsByTheirConstraints) {
    auto g = make<Group>();
    uiTestStage()->addChild(g.get());
    g->set_width(100);
    g->set_height(60);
    auto& a = e[0];
    a->set_left(10);
    a->set_right(10);
    a->set_height(20);
    g->addElement(a.get());
    settleLayout();
    EXPECT_NE(dynamic_cast<BasicLayout*>(g->get_layout()), nullptr);
    EXPECT_EQ(a->get_x(), 10);
    // The constraints take 10 off each side of 100, which leaves 80.
    EXPECT_EQ(a->get_width(), 80);
    // Content reaches from 0 to the right edge of the element, 10 + 80 = 90; the right margin is
    // not counted.
    EXPECT_EQ(g->get_contentWidth(), 90);
    EXPECT_EQ(g->get_contentHeight(), 20);
}

// Repeats basic operations through names alone, as code without the C++ type would: creating,
// calling with Dynamic arguments, and reading and writing properties.
TEST_F(GroupTest, ReflectionByName) {
    Ref<Object> g = ClassRegistry::find("org.zavevuzo.kivUI.components.Group")->create({});
    EXPECT_TRUE(Dynamic(g).isOf(ClassRegistry::find("org.zavevuzo.kivUI.core.IVisualElementContainer")));
    EXPECT_TRUE(Dynamic(g).isOf(ClassRegistry::find("org.zavevuzo.kivUI.core.IContainer")));
    Ref<UIComponent> a = e[0];
    g->callMethod("addElement", {Dynamic(a)});
    EXPECT_EQ(g->getField("numElements").toInt(), 1);
    EXPECT_EQ(g->callMethod("getElementAt", {Dynamic(0)}).asObject(), a.get());
    g->setField("mouseEnabledWhereTransparent", Dynamic(false));
    // Written through the public property and read from the underscore field, which shows that the
    // setter stored the value.
    EXPECT_FALSE(g->getField("_mouseEnabledWhereTransparent").toBool());
    g->setField("hasMouseListeners", Dynamic(true));
    EXPECT_TRUE(g->getField("_hasMouseListeners").toBool());
}
