#include <gtest/gtest.h>
#include "runtime/ClassInfo.h"
#include "ui/UiTestStage.h"
#include "ui/components/Group.h"
#include "ui/components/Rect.h"
#include "ui/components/Spacer.h"
#include "ui/layouts/HorizontalLayout.h"

class SpacerTest : public ::testing::Test {
protected:
    void SetUp() override { clearUiTestStage(); }
    void TearDown() override { clearUiTestStage(); }
};

TEST_F(SpacerTest, MeasuresNothingAndTakesTheRoomItIsGiven) {
    // Made by class path, as the framework's users make it.
    Ref<Object> made = ClassRegistry::find("org.zavevuzo.kivUI.components.Spacer")->create();
    Ref<Spacer> s(dynamic_cast<Spacer*>(made.get()));
    ASSERT_TRUE(s);
    auto g = make<Group>();
    g->set_width(200);
    g->set_layout(make<HorizontalLayout>().get());
    auto a = make<Rect>(), b = make<Rect>();
    a->set_width(20);
    a->set_height(10);
    b->set_width(20);
    b->set_height(10);
    g->addElement(a.get());
    g->addElement(s.get());
    g->addElement(b.get());
    uiTestStage()->addChild(g.get());
    settleLayout();
    EXPECT_EQ(s->get_measuredWidth(), 0);
    EXPECT_EQ(s->get_measuredHeight(), 0);
    EXPECT_EQ(s->get_numChildren(), 0);
    EXPECT_EQ(s->get_x(), 26);  // after the first rect and the layout's gap of 6
    EXPECT_EQ(b->get_x(), 32);  // a spacer of no size takes only its gap
    s->set_percentWidth(100);
    settleLayout();
    EXPECT_EQ(b->get_x(), 180);
    EXPECT_EQ(s->get_width(), 200 - 40 - 12);
    s->set_percentWidth(NAN);
    s->set_width(50);
    settleLayout();
    EXPECT_EQ(b->get_x(), 26 + 50 + 6);
}
