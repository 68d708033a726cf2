/*
 * Exercises the container base on its own and through Group, mostly by calling its passes directly
 * instead of waiting for frames. The recurring theme is the split of work between the container
 * and its layout: scroll and clipping values, measuring and placing belong to the layout, while
 * the container stores values as long as it has no layout and passes on selected events. A
 * recording layout shows which passes reach it, and an event log keeps what the container
 * dispatches. Internal flags are read and cleared by name through reflection, so a test can tell a
 * call that did nothing from one that set them again.
 */
#include <gtest/gtest.h>
#include "UiTestStage.h"
#include "runtime/Bind.h"
#include "ui/components/Group.h"
#include "ui/core/NavigationUnit.h"
#include "ui/events/PropertyChangeEvent.h"
#include "ui/layouts/BasicLayout.h"

namespace {
// A layout that records the passes its target hands it.
class RecordingLayout : public LayoutBase {
public:
    // One entry per pass in call order, so tests can compare both the number of passes and their
    // arguments.
    std::vector<String> calls;
    void measure() override {
        calls.push_back("measure");
        // Writes a value that no test sets itself, so a measured width of 70 proves that the
        // layout did the measuring. A layout without a target only records the call.
        if (Ref<GroupBase> t = get__target()) t->set_measuredWidth(70);
    }
    void updateDisplayList(double w, double h) override {
        // Sizes are cut to whole numbers, so 120 by 80 reads as "update 120x80".
        calls.push_back("update " + std::to_string(int(w)) + "x" + std::to_string(int(h)));
    }
};

// Keeps the event objects themselves, so their fields can be checked after the dispatch is over.
// The listener captures the address of the log, so a log must not be copied or moved and has to
// outlive the dispatches it hears.
struct EventLog {
    std::vector<Ref<Event>> events;
    Ref<Function> listener = closure([this](const DynArgs& a) {
        events.push_back(a[0].asRef<Event>());
        return Dynamic();
    });
};

// Gives a component explicit bounds, so that geometry can be tested without a layout pass.
Ref<UIComponent> sized(double x, double y, double w, double h) {
    auto c = make<UIComponent>();
    c->set_x(x);
    c->set_y(y);
    c->set_width(w);
    c->set_height(h);
    return c;
}
}  // namespace

class GroupBaseTest : public ::testing::Test {
protected:
    void SetUp() override { clearUiTestStage(); }
    void TearDown() override { clearUiTestStage(); }
};

// The base has no element list: the count is -1, not 0, and index 0 answers null where Group would
// throw a range error for an index outside its list.
TEST_F(GroupBaseTest, BaseAnswersAsAContainerWithoutElements) {
    auto g = make<GroupBase>();
    auto other = make<UIComponent>();
    EXPECT_EQ(g->get_numElements(), -1);
    EXPECT_EQ(g->getElementAt(0), nullptr);
    EXPECT_EQ(g->getVirtualElementAt(0), nullptr);
    EXPECT_EQ(g->getElementIndex(other.get()), -1);
    EXPECT_EQ(g->get_layout(), nullptr);
    EXPECT_EQ(g->getHorizontalScrollPositionDelta(NavigationUnit::PAGE_RIGHT), 0);
    // Goes by the registered name, which checks the registration, the property access by name and
    // the viewport interface along with the class.
    Ref<Object> byName = ClassRegistry::find("org.zavevuzo.kivUI.components.supportClasses.GroupBase")->create({});
    EXPECT_EQ(byName->getField("numElements").toInt(), -1);
    EXPECT_TRUE(Dynamic(byName).isOf(ClassRegistry::find("org.zavevuzo.kivUI.core.IViewport")));
}

// Follows two values through the handover: they wait in _layoutProperties while there is no
// layout, move into the layout when it arrives, and the store is then null. The getters of the
// group answer the same before and after.
TEST_F(GroupBaseTest, ViewportValuesAreKeptUntilTheDefaultLayoutTakesThem) {
    auto g = make<GroupBase>();
    g->set_clipAndEnableScrolling(true);
    g->setField("verticalScrollPosition", Dynamic(40));
    ASSERT_FALSE(g->getField("_layoutProperties").isNull());
    EXPECT_TRUE(g->get_clipAndEnableScrolling());
    EXPECT_EQ(g->get_verticalScrollPosition(), 40);

    g->initialize();  // createChildren sets the default layout
    // The cast doubles as the check that the default layout is a BasicLayout; the assertion guards
    // the uses of the pointer below.
    auto* layout = dynamic_cast<BasicLayout*>(g->get_layout());
    ASSERT_NE(layout, nullptr);
    EXPECT_TRUE(layout->get_clipAndEnableScrolling());
    EXPECT_EQ(layout->get_verticalScrollPosition(), 40);
    EXPECT_EQ(layout->get_target(), g.get());
    EXPECT_TRUE(g->getField("_layoutProperties").isNull());
    EXPECT_TRUE(g->get_clipAndEnableScrolling());
    EXPECT_EQ(g->get_verticalScrollPosition(), 40);
}

// Storing one value must not disturb the others: those never set read as their defaults, 0 and
// false.
TEST_F(GroupBaseTest, AScrollPositionAloneIsKeptAndClippingReadsFalse) {
    auto g = make<GroupBase>();
    g->set_horizontalScrollPosition(25);
    EXPECT_EQ(g->get_horizontalScrollPosition(), 25);
    EXPECT_EQ(g->get_verticalScrollPosition(), 0);
    EXPECT_FALSE(g->get_clipAndEnableScrolling());
}

// Initializing fills in a default layout only when there is none, so a layout chosen earlier is
// not replaced.
TEST_F(GroupBaseTest, ALayoutSetBeforeCreateChildrenIsKept) {
    auto g = make<GroupBase>();
    auto mine = make<RecordingLayout>();
    g->set_layout(mine.get());
    g->initialize();
    EXPECT_EQ(g->get_layout(), mine.get());
}

// Layout a is given clipping and a horizontal position of 100. After the swap b has the clipping
// but starts at 0, since a scroll position belongs to the content as the old layout placed it.
TEST_F(GroupBaseTest, SwappingLayoutsDetachesTheOldOneAndPassesOnlyClipping) {
    auto g = make<GroupBase>();
    auto a = make<BasicLayout>();
    auto b = make<BasicLayout>();
    g->set_layout(a.get());
    g->set_clipAndEnableScrolling(true);
    g->set_horizontalScrollPosition(100);
    ASSERT_EQ(a->get_horizontalScrollPosition(), 100);
    // The group listens to its layout to pass on scroll changes. That listener has to go with the
    // swap, or the old layout would still speak through the group.
    EXPECT_TRUE(a->hasEventListener(PropertyChangeEvent::PROPERTY_CHANGE));

    EventLog changed;
    // Registered after the first layout was set, so the count starts at the swap.
    g->addEventListener("layoutChanged", changed.listener);
    g->set_layout(b.get());
    EXPECT_EQ(a->get_target(), nullptr);
    EXPECT_FALSE(a->hasEventListener(PropertyChangeEvent::PROPERTY_CHANGE));
    EXPECT_EQ(b->get_target(), g.get());
    EXPECT_TRUE(b->get_clipAndEnableScrolling());
    EXPECT_EQ(b->get_horizontalScrollPosition(), 0);
    // A new layout has neither measured nor placed anything, so both flags must be set for it to
    // get its passes.
    EXPECT_TRUE(g->getField("layoutInvalidateSizeFlag").toBool() && g->getField("layoutInvalidateDisplayListFlag").toBool());
    ASSERT_EQ(changed.events.size(), 1u);
    EXPECT_FALSE(changed.events[0]->bubbles || changed.events[0]->cancelable);

    // Cleared by hand, so that the next lines can tell whether setting the same layout raises them
    // again.
    g->setField("layoutInvalidateSizeFlag", Dynamic(false));
    g->setField("layoutInvalidateDisplayListFlag", Dynamic(false));
    g->set_layout(b.get());  // the same layout: nothing at all
    EXPECT_EQ(changed.events.size(), 1u);
    EXPECT_FALSE(g->getField("layoutInvalidateSizeFlag").toBool() || g->getField("layoutInvalidateDisplayListFlag").toBool());

    // Null is a change like any other: it is announced, making two events, and it releases the
    // target of the old layout.
    g->set_layout(nullptr);
    EXPECT_EQ(changed.events.size(), 2u);
    EXPECT_EQ(g->get_layout(), nullptr);
    EXPECT_EQ(b->get_target(), nullptr);
    EXPECT_TRUE(g->get_clipAndEnableScrolling());  // kept for the next layout
}

TEST_F(GroupBaseTest, OnlyScrollPositionEventsOfTheLayoutAreRedispatched) {
    auto g = make<GroupBase>();
    auto layout = make<BasicLayout>();
    g->set_layout(layout.get());
    EventLog log;
    g->addEventListener(PropertyChangeEvent::PROPERTY_CHANGE, log.listener);

    // The move from 0 to 30 reaches the listener on the group as one event, whose source is still
    // the layout.
    layout->set_verticalScrollPosition(30);
    ASSERT_EQ(log.events.size(), 1u);
    auto* pce = dynamic_cast<PropertyChangeEvent*>(log.events[0].get());
    ASSERT_NE(pce, nullptr);
    EXPECT_EQ(pce->property.toString(), "verticalScrollPosition");
    EXPECT_EQ(pce->source.get(), layout.get());  // the layout's own event object
    EXPECT_EQ(pce->newValue.toNumber(), 30);

    // Dispatched straight from the layout under a property that is no scroll position. The log
    // stays at one event, so the group filters by property name.
    layout->dispatchEvent(PropertyChangeEvent::createUpdateEvent(Ref<Object>(layout.get()), Dynamic("typicalLayoutRect"),
                                                                 Dynamic(), Dynamic(1)));
    EXPECT_EQ(log.events.size(), 1u);
}

TEST_F(GroupBaseTest, ContentSizeReportsEachChangedValueWidthFirst) {
    auto g = make<GroupBase>();
    g->setContentSize(10, 20);  // no listener: stored all the same
    EXPECT_EQ(g->get_contentWidth(), 10);
    EXPECT_EQ(g->get_contentHeight(), 20);

    EventLog log;
    g->addEventListener(PropertyChangeEvent::PROPERTY_CHANGE, log.listener);
    // Only the height differs, 20 to 25, so one event comes. The next call changes both and brings
    // the total to three, and repeating 11 by 26 adds none.
    g->setContentSize(10, 25);
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(static_cast<PropertyChangeEvent*>(log.events[0].get())->property.toString(), "contentHeight");
    g->setContentSize(11, 26);
    ASSERT_EQ(log.events.size(), 3u);
    auto* w = static_cast<PropertyChangeEvent*>(log.events[1].get());
    EXPECT_EQ(w->property.toString(), "contentWidth");
    EXPECT_EQ(w->oldValue.toNumber(), 10);
    EXPECT_EQ(w->newValue.toNumber(), 11);
    EXPECT_EQ(static_cast<PropertyChangeEvent*>(log.events[2].get())->property.toString(), "contentHeight");
    g->setContentSize(11, 26);
    EXPECT_EQ(log.events.size(), 3u);
}

TEST_F(GroupBaseTest, IndicesInViewFollowTheScrollRectangle) {
    auto g = make<Group>();
    auto a = sized(0, 0, 50, 50), b = sized(200, 0, 50, 50), c = sized(40, 40, 10, 10);
    g->addElement(a.get());
    g->addElement(b.get());
    g->addElement(c.get());
    // Without a scroll rectangle every element counts as in view.
    EXPECT_EQ(g->getElementIndicesInView()->items, (std::vector<int>{0, 1, 2}));

    EventLog log;
    g->addEventListener("scrollRectChange", log.listener);
    g->set_scrollRect(make<Rectangle>(0, 0, 100, 100).get());
    EXPECT_EQ(log.events.size(), 1u);
    // Element 1 starts at x 200, beyond the right edge at 100. Elements 0 and 2 lie inside.
    EXPECT_EQ(g->getElementIndicesInView()->items, (std::vector<int>{0, 2}));
    // Touching along an edge is no overlap.
    g->set_scrollRect(make<Rectangle>(50, 0, 150, 100).get());
    // The rectangle spans x 50 to 200. Elements 0 and 2 end at exactly 50 and element 1 begins at
    // exactly 200, so all three touch it and none overlaps.
    EXPECT_EQ(g->getElementIndicesInView()->items, (std::vector<int>{}));
}

// The search goes from the given element up through its parents, so depth does not matter, a
// container contains itself, and null is in none.
TEST_F(GroupBaseTest, ContainmentWalksUpVisualElementParents) {
    auto outer = make<Group>();
    auto middle = make<Group>();
    auto leaf = make<UIComponent>();
    outer->addElement(middle.get());
    middle->addElement(leaf.get());
    EXPECT_TRUE(outer->containsElement(leaf.get()));
    EXPECT_TRUE(outer->containsElement(outer.get()));
    EXPECT_FALSE(middle->containsElement(outer.get()));
    EXPECT_FALSE(outer->containsElement(nullptr));

    // A plain sprite in the chain is no visual element.
    auto plain = make<Sprite>();
    auto hidden = make<UIComponent>();
    plain->addChild(hidden.get());
    // Puts the sprite into the display list without making it an element. The component inside is
    // then a descendant on the display list, but the walk up from it meets the sprite and ends
    // there.
    outer->addToDisplayListAt(plain.get(), outer->get_numChildren());
    EXPECT_FALSE(outer->containsElement(hidden.get()));
}

TEST_F(GroupBaseTest, PassesGoThroughTheLayoutWhileItsFlagsAreSet) {
    auto g = make<GroupBase>();
    auto layout = make<RecordingLayout>();
    g->set_layout(layout.get());
    // Setting a layout raises the flag, so it has to be cleared to reach the case where measuring
    // is skipped.
    g->setField("layoutInvalidateSizeFlag", Dynamic(false));
    g->set_measuredWidth(5);
    g->measure();  // flag clear: nothing at all
    EXPECT_TRUE(layout->calls.empty());
    EXPECT_EQ(g->get_measuredWidth(), 5);

    g->invalidateSize();
    g->measure();
    g->measure();  // the size flag stays set
    // The two flags behave differently: measuring leaves the size flag set, so both calls reach
    // the layout, while the update below clears its own flag and the second call does not.
    EXPECT_EQ(layout->calls, (std::vector<String>{"measure", "measure"}));
    EXPECT_EQ(g->get_measuredWidth(), 70);

    layout->calls.clear();
    // Set on the layout, not on the group; the update then gives the group a scroll rectangle of
    // the size it was passed, 120 by 80.
    layout->set_clipAndEnableScrolling(true);
    g->invalidateDisplayList();
    g->updateDisplayList(120, 80);
    g->updateDisplayList(120, 80);  // the display-list flag was cleared
    EXPECT_EQ(layout->calls, (std::vector<String>{"update 120x80"}));
    Ref<Rectangle> sr = g->get_scrollRect();
    ASSERT_TRUE(sr);
    EXPECT_EQ(sr->width, 120);
    EXPECT_EQ(sr->height, 80);

    // Redraw without layout work.
    layout->calls.clear();
    // Asks for a redraw but leaves the layout flag clear, so the update runs without a call to the
    // layout.
    g->invalidateDisplayListExceptLayout();
    g->updateDisplayList(120, 80);
    EXPECT_TRUE(layout->calls.empty());
}
