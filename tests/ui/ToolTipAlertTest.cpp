/*
 * Checks that short messages appear centred on the stage and disappear after a delay of their own,
 * and that a playback event has plain defaults. The clock is set by hand, and expiry is checked by
 * running a stage frame after each advance.
 */
#include <gtest/gtest.h>
#include "UiTestStage.h"
#include "kit/utils/KitClock.h"
#include "runtime/ClassBuilder.h"
#include "ui/display/MovieClipPlayEvent.h"
#include "ui/display/ToolTipAlert.h"
#include "ui/text/Label.h"

class ToolTipAlertTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearUiTestStage();
        // Manual time makes the limits exact to the millisecond.
        KitClock::useManual(5000);
    }
    void TearDown() override {
        KitClock::useSystem();
        clearUiTestStage();
    }
};

TEST_F(ToolTipAlertTest, TipsAreCentredAndGoAfterTheirOwnDelay) {
    Stage* stage = uiTestStage();
    ASSERT_EQ(KivGlobals::get_systemManager(), nullptr);  // the alert must work without one
    ToolTipAlert::show("保存成功");
    ASSERT_EQ(stage->get_numChildren(), 1);
    auto* tip = dynamic_cast<Label*>(stage->getChildAt(0));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->get_text(), "保存成功");
    EXPECT_EQ(tip->get_horizontalCenter(), 0);
    // One pixel of tolerance allows for rounding of the position.
    EXPECT_NEAR(tip->get_x() + tip->get_width() / 2, stage->get_stageWidth() / 2.0, 1);
    KitClock::advance(1000);
    ClassRegistry::find("org.zavevuzo.kivUtils.ToolTipAlert")->callStatic("show", {Dynamic("second"), Dynamic(500)});
    EXPECT_EQ(stage->get_numChildren(), 2);
    // The second tip started at 6000 with a delay of 500, so it is due at 6500; this stops at
    // 6499.
    KitClock::advance(499);
    stage->frame();
    EXPECT_EQ(stage->get_numChildren(), 2);
    KitClock::advance(1);
    stage->frame();
    ASSERT_EQ(stage->get_numChildren(), 1);
    EXPECT_EQ(stage->getChildAt(0), tip);
    KitClock::advance(1499);  // 2999 ms after the first
    stage->frame();
    EXPECT_EQ(stage->get_numChildren(), 1);
    // The first tip started at 5000 and goes at 8000, a default delay of 3000.
    KitClock::advance(1);
    stage->frame();
    EXPECT_EQ(stage->get_numChildren(), 0);
}

TEST(MovieClipPlayEvent, PlainByDefault) {
    auto e = make<MovieClipPlayEvent>(MovieClipPlayEvent::PLAY_COMPLETE);
    EXPECT_EQ(e->type, "playComplete");
    EXPECT_FALSE(e->bubbles);
    EXPECT_FALSE(e->cancelable);
    ClassInfo* c = ClassRegistry::find("org.zavevuzo.kivDisplay.events.MovieClipPlayEvent");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getStatic("PLAY_COMPLETE").asString(), "playComplete");
    // The second constructor argument sets bubbles.
    Ref<Object> byName = c->create({Dynamic("x"), Dynamic(true)});
    EXPECT_TRUE(byName->getField("bubbles").toBool());
}
