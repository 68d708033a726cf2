// A list of 100,000 rows under the vector theme, turned by the wheel over its rows: its
// scroller's vertical bar takes the turn first and steps the rows by the layout's own
// deltas, the rows then in view are rendered, and the turn ends prevented.
#include <gtest/gtest.h>
#include "kit/events/MouseEvent.h"
#include "runtime/Function.h"
#include "tests/ui/UiTestStage.h"
#include "tests/ui/components/DataGroupTestSupport.h"
#include "ui/components/List.h"
#include "ui/core/Injector.h"
#include "ui/core/NavigationUnit.h"
#include "ui/core/Theme.h"
#include "ui/skins/themes/VectorTheme.h"

namespace {
class ListWheelTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearUiTestStage();
        Injector::mapClass(Dynamic(Theme::staticClass()), Dynamic(VectorTheme::staticClass()));
    }
    void TearDown() override { clearUiTestStage(); }
    static Stage* stage() { return uiTestStage(); }
};
}  // namespace

TEST_F(ListWheelTest, AWheelTurnOverAHundredThousandRowsStepsTheScrollerThreeTimes) {
    auto list = make<List>();
    list->set_dataProvider(dgtest::numberedItems(100000).get());
    list->set_x(10);
    list->set_y(10);
    list->set_width(200);
    list->set_height(300);
    stage()->addChild(list.get());
    settleLayout();
    ASSERT_NE(list->scroller, nullptr);
    ASSERT_NE(list->dataGroup, nullptr);
    DataGroup* rows = list->dataGroup.get();
    VScrollBar* bar = list->scroller->verticalScrollBar.get();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->get_visible());
    EXPECT_GT(bar->get_maximum(), 100000.0);  // rows of some pixels each
    // Where three of the layout's own DOWN steps lead from the top (each step from the
    // rows the previous one brought in), then back to the top.
    double expected = 0;
    for (int i = 0; i < 3; ++i) {
        double step = rows->getVerticalScrollPositionDelta(NavigationUnit::get_DOWN());
        ASSERT_GT(step, 0);
        expected += step;
        rows->set_verticalScrollPosition(expected);
        rows->validateNow();
    }
    rows->set_verticalScrollPosition(0);
    settleLayout();
    double rowHeight = dynamic_cast<UIComponent*>(rows->getElementAt(0).object())->get_height();
    ASSERT_GT(rowHeight, 0);

    bool prevented = false;
    stage()->addEventListener(MouseEvent::MOUSE_WHEEL, closure([&prevented](const DynArgs& a) {
                                  prevented = a[0].as<Event>()->isDefaultPrevented();
                                  return Dynamic();
                              }));
    stage()->queueMouseMove(60, 60);
    stage()->queueMouseWheel(60, 60, -3);
    stage()->frame();
    settleLayout();
    EXPECT_TRUE(prevented);
    EXPECT_EQ(rows->get_verticalScrollPosition(), expected);
    EXPECT_EQ(bar->get_value(), expected);
    // The rows from the one at the new top are shown now, bound to their items.
    int top = int(expected / rowHeight);
    ASSERT_GT(top, 0);
    Ref<VectorInt> inView = rows->getElementIndicesInView();
    ASSERT_FALSE(inView->items.empty());
    EXPECT_EQ(inView->items.front(), top);
    auto* first = dynamic_cast<IItemRenderer*>(rows->getElementAt(top).object());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->get_label(), "item " + std::to_string(top));
    EXPECT_EQ(rows->getElementAt(0).object(), nullptr);  // scrolled out, recycled
}
