/*
 * Runs BasicLayout and its base class against a real Group and checks what they leave behind. A
 * test attaches a layout to a group, adds elements and calls measure() and updateDisplayList() by
 * hand, then reads the sizes and positions from the group and the elements. The scrolling tests
 * set the content size or the scroll position directly and look at the deltas, the clip rectangle
 * and the events. The last test uses a layout that counts its cache clearings, to see which target
 * changes cause one.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "runtime/Bind.h"
#include "ui/components/Group.h"
#include "ui/core/NavigationUnit.h"
#include "ui/events/PropertyChangeEvent.h"
#include "ui/layouts/BasicLayout.h"

namespace {
// The cases fill this by position, so the order of the fields matters. NaN means that a constraint
// is not set.
struct Element {
    double x = 0, width = 20, height = 10;
    double left = NAN, right = NAN, hCenter = NAN, percentWidth = NAN;
};

struct LayoutCase {
    const char* name;
    Element e;
    double containerWidth;
    double measuredWidth;  // of the container
    double placedX, placedWidth;
};

// Passes the constraints on as they are, NaN included, so an unset one stays unset on the
// component.
Ref<UIComponent> makeElement(const Element& d) {
    auto c = make<UIComponent>();
    c->set_x(d.x);
    c->set_width(d.width);
    c->set_height(d.height);
    c->set_left(d.left);
    c->set_right(d.right);
    c->set_horizontalCenter(d.hCenter);
    c->set_percentWidth(d.percentWidth);
    return c;
}

Ref<Group> groupWith(const Ref<BasicLayout>& layout) {
    auto g = make<Group>();
    g->set_layout(layout.get());
    return g;
}

// Replaces the cache clearing with a counter, which makes the calls from the base class visible.
class CountingLayout : public LayoutBase {
public:
    int cleared = 0;
    void clearVirtualLayoutCache() override { ++cleared; }
};
}  // namespace

TEST(BasicLayoutTest, MeasuresAndPlacesByConstraints) {
    const LayoutCase cases[] = {
        {"own position", {15, 40.4, 10}, 100, 56, 15, 40.4},
        {"left and right", {0, 30, 10, 10, 10}, 100, 50, 10, 80},
        {"negative centre", {0, 31, 10, NAN, NAN, -5}, 100, 41, 30, 31},
        {"percent above 100", {0, 20, 10, NAN, NAN, NAN, 150}, 80, 20, 0, 80},
        {"percent rounded", {0, 20, 10, NAN, NAN, NAN, 33.3}, 100, 20, 0, 33},
        {"right only", {0, 20, 10, NAN, 5}, 100, 25, 75, 20},
        {"left and right beat percent", {0, 20, 10, 10, 10, NAN, 50}, 100, 40, 10, 80},
    };
    // Measured sizes round up: 15 + 40.4 gives 56. A centre offset of -5 measures 31 + 2 * 5 = 41
    // and places x at 69 / 2 - 5 = 29.5, rounded to 30. With only right set, x is 100 - 5 - 20 =
    // 75. A percentage of 150 is held to the container's 80.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto layout = make<BasicLayout>();
        auto g = groupWith(layout);
        auto e = makeElement(c.e);
        g->addElement(e.get());
        // Measuring comes first, while the element still has its own size. Placing may stretch it,
        // as from 30 to 80 between left 10 and right 10.
        layout->measure();
        EXPECT_EQ(g->get_measuredWidth(), c.measuredWidth);
        EXPECT_EQ(g->get_measuredHeight(), 10);
        layout->updateDisplayList(c.containerWidth, 50);
        EXPECT_EQ(e->get_x(), c.placedX);
        EXPECT_DOUBLE_EQ(e->get_width(), c.placedWidth);
        // The content reaches to the right edge of the element, wherever the constraints put it.
        EXPECT_DOUBLE_EQ(g->get_contentWidth(), c.placedX + c.placedWidth);
        EXPECT_EQ(g->get_contentHeight(), 10);
    }
}

TEST(BasicLayoutTest, EmptyAndExcludedElementsCountForNothing) {
    auto layout = make<BasicLayout>();
    auto g = groupWith(layout);
    layout->measure();
    layout->updateDisplayList(100, 100);
    EXPECT_EQ(g->get_measuredWidth(), 0);
    EXPECT_EQ(g->get_contentWidth(), 0);

    // With left and right at 0 this element would be pulled to x 0 and stretched to 100 if it took
    // part. Staying at 70 and 20 shows that it is left alone.
    auto out = makeElement({70, 20, 10, 0, 0});
    out->set_includeInLayout(false);
    g->addElement(out.get());
    layout->measure();
    layout->updateDisplayList(100, 100);
    EXPECT_EQ(g->get_measuredWidth(), 0);
    EXPECT_EQ(g->get_contentWidth(), 0);
    EXPECT_EQ(out->get_x(), 70);
    EXPECT_EQ(out->get_width(), 20);
}

TEST(BasicLayoutTest, ScrollStepsFollowTheWheelSpeedWithinTheContent) {
    auto layout = make<BasicLayout>();
    auto g = groupWith(layout);
    g->set_width(100);
    g->set_height(50);
    // Sets the content size directly, so the deltas can be checked without elements or a layout
    // pass.
    g->setContentSize(100, 200);
    const int down = NavigationUnit::get_DOWN(), pageDown = NavigationUnit::get_PAGE_DOWN();
    EXPECT_EQ(g->getVerticalScrollPositionDelta(down), 0);  // no clipping: nothing to scroll

    g->set_clipAndEnableScrolling(true);
    EXPECT_EQ(g->getVerticalScrollPositionDelta(down), 20);
    EXPECT_EQ(g->getVerticalScrollPositionDelta(pageDown), 50);
    // The furthest scroll position is the content height less the window height, 200 - 50 = 150.
    EXPECT_EQ(g->getVerticalScrollPositionDelta(NavigationUnit::get_END()), 150);
    EXPECT_EQ(g->getVerticalScrollPositionDelta(NavigationUnit::get_UP()), 0);  // clamped at the top
    // A number that is no navigation unit scrolls nothing.
    EXPECT_EQ(g->getVerticalScrollPositionDelta(12345), 0);
    layout->set_mouseWheelSpeed(70);
    // The step is 50, the height of the window, and not 70, although 150 are left to scroll.
    EXPECT_EQ(g->getVerticalScrollPositionDelta(down), 50);
    layout->setField("mouseWheelSpeed", Dynamic(0));
    // A speed of 0 becomes 1, so a wheel step cannot come to nothing.
    EXPECT_EQ(layout->get_mouseWheelSpeed(), 1u);

    // Content narrower than the window: nothing horizontally, except back home.
    EXPECT_EQ(g->getHorizontalScrollPositionDelta(NavigationUnit::get_RIGHT()), 0);
    g->set_horizontalScrollPosition(10);
    EXPECT_EQ(g->getHorizontalScrollPositionDelta(NavigationUnit::get_HOME()), -10);
}

TEST(LayoutBaseTest, ScrollPositionChangesUpdateTheTargetThenAnnounce) {
    auto layout = make<BasicLayout>();
    auto g = groupWith(layout);
    g->set_width(80);
    g->set_height(40);
    layout->set_clipAndEnableScrolling(true);
    Ref<Rectangle> clip = g->get_scrollRect();
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->width, 80);

    std::vector<double> seenY;
    int events = 0;
    layout->addEventListener(PropertyChangeEvent::PROPERTY_CHANGE, closure([&](const DynArgs& a) {
                                 auto* e = a[0].as<PropertyChangeEvent>();
                                 EXPECT_EQ(e->property.toString(), "verticalScrollPosition");
                                 // Reads the clip rectangle inside the listener. The new position
                                 // is already there only if the target is updated before the event
                                 // goes out.
                                 seenY.push_back(g->get_scrollRect()->y);
                                 ++events;
                                 return Dynamic();
                             }));
    layout->set_verticalScrollPosition(5);
    // The same number again is no change and sends no event.
    layout->set_verticalScrollPosition(5);
    EXPECT_EQ(seenY, (std::vector<double>{5}));
    layout->set_verticalScrollPosition(NAN);
    // NaN differs from itself, so the second NaN counts as a change too: one event for 5 and two
    // for NaN make 3.
    layout->set_verticalScrollPosition(NAN);
    EXPECT_EQ(events, 3);

    layout->set_clipAndEnableScrolling(false);
    EXPECT_FALSE(g->get_scrollRect());
}

TEST(LayoutBaseTest, OnlyADifferentTargetClearsTheCache) {
    auto layout = make<CountingLayout>();
    auto g = make<Group>();
    layout->set_target(g.get());
    layout->set_target(g.get());
    EXPECT_EQ(layout->cleared, 1);
    // Detaching is a change of target as well and clears the cache a second time.
    layout->set_target(nullptr);
    EXPECT_EQ(layout->cleared, 2);
    // Without a target the setters only store.
    layout->set_horizontalScrollPosition(9);
    // Must do nothing without a target instead of reaching for one.
    layout->updateScrollRect(10, 10);
    EXPECT_EQ(layout->get_horizontalScrollPosition(), 9);
    EXPECT_EQ(layout->getHorizontalScrollPositionDelta(NavigationUnit::get_END()), 0);
}
