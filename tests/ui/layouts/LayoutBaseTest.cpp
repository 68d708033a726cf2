// What every layout shares: the virtual-layout switch and the typical size with their
// effects on the target, the scroll deltas at the ends, and the constant classes.
#include <gtest/gtest.h>
#include "LayoutTestSupport.h"
#include "ui/core/NavigationUnit.h"
#include "ui/layouts/BasicLayout.h"

namespace {
// One list shared by the layout, the group and the listener, so the order of calls between them
// can be compared. It outlives a single test, so it has to be cleared before each check.
std::vector<String> trail;

class TrailLayout : public LayoutBase {
public:
    void clearVirtualLayoutCache() override { trail.push_back("clear"); }
};

class TrailGroup : public Group {
public:
    // Calls the base method first, so the group still behaves as usual and the trail only notes
    // the call.
    void invalidateDisplayList() override {
        Group::invalidateDisplayList();
        trail.push_back("invalidate");
    }
};
}  // namespace

TEST(LayoutBaseVirtualTest, SwitchingOffAnnouncesThenClearsThenInvalidates) {
    auto layout = make<TrailLayout>();
    auto g = make<TrailGroup>();
    g->set_layout(layout.get());
    layout->addEventListener("useVirtualLayoutChanged", closure([](const DynArgs& a) {
                                 auto* e = a[0].as<Event>();
                                 EXPECT_FALSE(e->bubbles || e->cancelable);
                                 trail.push_back("event");
                                 return Dynamic();
                             }));
    // Drops whatever attaching the layout to the group has recorded.
    trail.clear();
    layout->set_useVirtualLayout(true);
    EXPECT_EQ(trail, (std::vector<String>{"event", "invalidate"}));  // switching on keeps the cache
    trail.clear();
    // Setting the value it already has must leave no trace: no event, no clearing and no
    // invalidation.
    layout->set_useVirtualLayout(true);
    EXPECT_TRUE(trail.empty());
    // Switches off by field name, which has to lead through the same steps as the setter.
    layout->setField("useVirtualLayout", Dynamic(false));
    EXPECT_EQ(trail, (std::vector<String>{"event", "clear", "invalidate"}));
    EXPECT_FALSE(layout->get_useVirtualLayout());
    // Without a target only the flag, the event and the cache.
    trail.clear();
    auto loose = make<TrailLayout>();
    loose->set_useVirtualLayout(true);
    loose->set_useVirtualLayout(false);
    // No listener is attached to this layout, so its events do not appear in the trail. Switching
    // on records nothing, and switching off only the clearing.
    EXPECT_EQ(trail, (std::vector<String>{"clear"}));
}

// The switch is tried through the setter and by name. Both are ignored, and since the flag does
// not change, no event is sent.
TEST(LayoutBaseVirtualTest, BasicLayoutIsNeverVirtual) {
    auto layout = make<BasicLayout>();
    EventCounter changed;
    layout->addEventListener("useVirtualLayoutChanged", changed.listener);
    layout->set_useVirtualLayout(true);
    layout->setField("useVirtualLayout", Dynamic(true));
    EXPECT_FALSE(layout->get_useVirtualLayout());
    EXPECT_EQ(changed.count, 0);
}

// Rectangles are compared by identity and not by their numbers. The same object again changes
// nothing, while another one with equal numbers, or null, invalidates the size once more.
TEST(LayoutBaseVirtualTest, AnotherTypicalRectangleInvalidatesTheSize) {
    auto layout = make<BasicLayout>();
    auto g = groupWith(layout.get(), {});
    auto rect = make<Rectangle>(0, 0, 50, 20);
    layout->set_typicalLayoutRect(rect.get());
    EXPECT_EQ(g->sizeInvalidations, 1);
    layout->set_typicalLayoutRect(rect.get());
    EXPECT_EQ(g->sizeInvalidations, 1);
    layout->set_typicalLayoutRect(make<Rectangle>(0, 0, 50, 20).get());  // the same numbers
    EXPECT_EQ(g->sizeInvalidations, 2);
    layout->set_typicalLayoutRect(nullptr);
    EXPECT_EQ(g->sizeInvalidations, 3);
    // Only the size is invalidated directly by the new rectangle, not the display list.
    EXPECT_EQ(g->displayListInvalidations, 0);
    EXPECT_TRUE(layout->getField("typicalLayoutRect").isNull());
}

TEST(LayoutBaseVirtualTest, EndsOfTheContentGiveUnclampedDeltas) {
    auto layout = make<BasicLayout>();
    auto g = groupWith(layout.get(), {}, 100, 50);
    g->set_clipAndEnableScrolling(true);
    // The content is narrower than the window of 100 but higher than its 50, so the two axes cover
    // different cases.
    g->setContentSize(80, 200);
    // Narrower than the window at x 0: nothing; scrolled to 10 earlier: home is -10.
    EXPECT_EQ(g->getHorizontalScrollPositionDelta(NavigationUnit::get_HOME()), 0);
    g->set_horizontalScrollPosition(10);
    EXPECT_EQ(g->getHorizontalScrollPositionDelta(NavigationUnit::get_HOME()), -10);
    // A window already past the end: END moves back, unclamped.
    g->set_verticalScrollPosition(300);
    // The window reaches from 300 to 350 and the content ends at 200, so END answers -150.
    EXPECT_EQ(g->getVerticalScrollPositionDelta(NavigationUnit::get_END()), 200 - 350);
    // HOME goes back the full distance to 0, even from a position beyond the content.
    EXPECT_EQ(g->getVerticalScrollPositionDelta(NavigationUnit::get_HOME()), -300);
}

// Looks the constants up by class path and name, as a caller without the C++ types would. A
// misspelled registration therefore fails here, and the trace names the class and the constant.
TEST(LayoutBaseVirtualTest, ConstantClassesHoldTheirStrings) {
    struct Case {
        const char* cls;
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {"VerticalAlign", "MIDDLE", "middle"},          {"VerticalAlign", "CONTENT_JUSTIFY", "contentJustify"},
        {"HorizontalAlign", "CENTER", "center"},        {"HorizontalAlign", "RIGHT", "right"},
        {"TileOrientation", "COLUMNS", "columns"},      {"RowAlign", "JUSTIFY_USING_HEIGHT", "justifyUsingHeight"},
        {"ColumnAlign", "JUSTIFY_USING_WIDTH", "justifyUsingWidth"}, {"ColumnAlign", "LEFT", "left"},
    };
    for (const Case& c : cases) {
        ClassInfo* info = ClassRegistry::find(String("org.zavevuzo.kivUI.layouts.") + c.cls);
        // Stops the test at a class that is not registered, since the next lines use the pointer.
        ASSERT_NE(info, nullptr) << c.cls;
        EXPECT_EQ(info->getStatic(c.name).toString(), c.value) << c.cls << "." << c.name;
        EXPECT_TRUE(info->create({}));  // an instance carries nothing
    }
}
