// The pop-up anchor on a real system manager: placement per keyword, the sliding clip while
// opening and closing on the manual clock, stage tracking, and the cases where the pop-up
// is replaced, asked for again while closing, or disabled before an animation.
#include <gtest/gtest.h>
#include "tests/ui/UiTestStage.h"
#include "kit/events/Event.h"
#include "kit/utils/KitClock.h"
#include "kit/geom/Rectangle.h"
#include "runtime/Function.h"
#include "ui/components/Group.h"
#include "ui/components/PopUpAnchor.h"
#include "ui/effects/animation/Animation.h"
#include "ui/managers/PopUpManager.h"
#include "ui/managers/SystemManager.h"

namespace {

// Builds a small tree for the tests: a system manager on the stage, a host group inside it, an
// anchor inside the host, and an 80 by 40 pop-up handed to the anchor but not yet shown. Tests ask
// for the pop-up through set_displayPopUp and then read its parent, owner, position and clip. Time
// stands still unless frameAfter moves it, so an animation can be stopped and examined at a chosen
// moment. TearDown ends what is still running before the clock and stage are given back.
class PopUpAnchorTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearUiTestStage();
        // Set before the tree is built, so no animation in the test is timed by the system clock.
        KitClock::useManual(100000);
        sm = make<SystemManager>();
        stage()->addChild(sm.get());
        host = make<Group>();
        host->set_x(30);
        host->set_y(50);
        host->set_width(200);
        host->set_height(100);
        sm->addElement(host.get());
        anchor = make<PopUpAnchor>();
        anchor->set_x(10);
        anchor->set_y(5);
        anchor->set_width(120);
        anchor->set_height(22);
        host->addElement(anchor.get());
        popUp = make<Group>();
        popUp->set_width(80);
        popUp->set_height(40);
        anchor->set_popUp(popUp.get());
        settleLayout();
    }
    void TearDown() override {
        // Taken down at once, so that leaving the stage queues no close for the next test.
        anchor->set_closeDuration(0);
        anchor->set_displayPopUp(false);
        // Removal shortens the list, so taking the first item until the count is zero empties it
        // without an index that could go stale.
        while (Animation::activeCount() > 0)
            Animation::removeAnimation(Animation::get_activeAnimations()->items[0].as<Animation>());
        KitClock::useSystem();
        clearUiTestStage();
    }
    static Stage* stage() { return uiTestStage(); }
    // The clock moves first, so that the frame already sees the new time; the other way round,
    // animations would lag one step behind.
    static void frameAfter(double ms) {
        KitClock::advance(ms);
        stage()->frame();
    }
    // A shown pop-up is a child of the system manager, not of the anchor, which is why its
    // coordinates below are compared with stage positions.
    bool shown() const { return popUp->get_parent() == sm.get(); }
    // Both clip readers dereference the rectangle, which is null when no clip is set, so they may
    // be used only while one is present.
    double clipX() const { return popUp->get_scrollRect()->x; }
    double clipY() const { return popUp->get_scrollRect()->y; }
    // The anchor's origin on the stage: host (30, 50) plus anchor (10, 5).
    static constexpr double ax = 40, ay = 55;

    Ref<SystemManager> sm;
    Ref<Group> host;
    Ref<PopUpAnchor> anchor;
    Ref<Group> popUp;
};

TEST_F(PopUpAnchorTest, EachKeywordPlacesThePopUpRelativeToTheAnchor) {
    // Offsets from the anchor's origin, with a 120 by 22 anchor and an 80 by 40 pop-up. "center"
    // gives (120 - 80) / 2 = 20 and (22 - 40) / 2 = -9; "right_above" lines up the bottom edges,
    // 22 - 40 = -18. "middle" is not centred but lands on the origin, like "topLeft".
    struct Case {
        const char* keyword;
        double x, y;
    } cases[] = {
        {"below", 0, 22},         {"above", 0, -40},      {"left", -80, 0},   {"right", 120, 0},
        {"center", 20, -9},       {"right_above", 120, -18}, {"topLeft", 0, 0}, {"middle", 0, 0},
    };
    // With both durations at zero, showing and hiding finish inside the setter, so the loop needs
    // no frames.
    anchor->set_openDuration(0);
    anchor->set_closeDuration(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        anchor->set_popUpPosition(c.keyword);
        anchor->set_displayPopUp(true);
        ASSERT_TRUE(shown());
        EXPECT_EQ(popUp->get_owner().get(), anchor.get());
        EXPECT_EQ(popUp->get_scrollRect(), nullptr);
        EXPECT_DOUBLE_EQ(popUp->get_x(), ax + c.x);
        EXPECT_DOUBLE_EQ(popUp->get_y(), ay + c.y);
        anchor->set_displayPopUp(false);
        EXPECT_EQ(popUp->get_parent(), nullptr);
        EXPECT_EQ(popUp->get_owner(), nullptr);
        EXPECT_EQ(PopUpManager::get_popUpList()->length(), 0);
    }
}

TEST_F(PopUpAnchorTest, RightAlignCentresInOrRightAlignsToTheParentWidth) {
    // The host's width decides. Wider than the 80 pop-up, it centres: (200 - 80) / 2 = 60.
    // Narrower, the right edges are matched: 60 - 80 = -20. At 80 both rules give 0. The result is
    // added to the anchor's x, not the host's.
    struct Case {
        double parentWidth, x;
    } cases[] = {{60, -20}, {200, 60}, {80, 0}};
    anchor->set_openDuration(0);
    anchor->set_closeDuration(0);
    anchor->set_popUpPosition("right_align");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parentWidth);
        host->set_width(c.parentWidth);
        settleLayout();
        anchor->set_displayPopUp(true);
        EXPECT_DOUBLE_EQ(popUp->get_x(), ax + c.x);
        EXPECT_DOUBLE_EQ(popUp->get_y(), ay + 22);
        anchor->set_displayPopUp(false);
    }
}

TEST_F(PopUpAnchorTest, BelowOpensAndClosesWithTheSlidingClip) {
    anchor->set_popUpPosition("below");
    anchor->set_displayPopUp(true);
    ASSERT_TRUE(shown());
    // The pop-up is at its final place from the start; only the clip moves. It begins at y 40, the
    // full height of the pop-up, so none of it shows yet.
    EXPECT_DOUBLE_EQ(popUp->get_y(), ay + 22);
    ASSERT_NE(popUp->get_scrollRect(), nullptr);
    EXPECT_EQ(clipX(), 0);
    EXPECT_EQ(clipY(), 40);
    EXPECT_EQ(popUp->get_scrollRect()->width, 80);
    EXPECT_EQ(popUp->get_scrollRect()->height, 40);
    EXPECT_FALSE(popUp->get_enabled());  // no input while it moves

    double last = 40;
    // Four frames, at 50, 100, 150 and 200 ms: the clip must shrink on every one and not reach 0
    // yet. The next 60 ms make 260 in total, by which time the opening is over.
    for (int t = 50; t < 250; t += 50) {
        frameAfter(50);
        ASSERT_NE(popUp->get_scrollRect(), nullptr) << t;
        EXPECT_LT(clipY(), last) << t;
        EXPECT_GT(clipY(), 0) << t;
        last = clipY();
    }
    frameAfter(60);
    EXPECT_EQ(popUp->get_scrollRect(), nullptr);
    EXPECT_TRUE(popUp->get_enabled());
    EXPECT_FALSE(anchor->inAnimation);
    EXPECT_TRUE(shown());

    // The closing clip is put in place by the call itself, before a frame runs, and starts at 0
    // with the whole pop-up visible.
    anchor->set_displayPopUp(false);
    ASSERT_NE(popUp->get_scrollRect(), nullptr);
    EXPECT_EQ(clipY(), 0);
    EXPECT_TRUE(shown());  // still there while it slides out
    frameAfter(75);
    ASSERT_NE(popUp->get_scrollRect(), nullptr);
    EXPECT_GT(clipY(), 0);
    EXPECT_LT(clipY(), 40);
    // At 155 ms in total the close has ended, and the pop-up must be handed back as it was: no
    // parent, owner or clip, and enabled again.
    frameAfter(80);
    EXPECT_EQ(popUp->get_parent(), nullptr);
    EXPECT_EQ(popUp->get_owner(), nullptr);
    EXPECT_EQ(popUp->get_scrollRect(), nullptr);
    EXPECT_TRUE(popUp->get_enabled());
}

TEST_F(PopUpAnchorTest, ClipPathsFollowTheKeyword) {
    // The start is one full pop-up size along the sliding axis: 40 for height, 80 for width, with
    // the sign giving the side. "center" slides like "below". "right_above" starts at (0, 0) but
    // still has a clip rectangle.
    struct Case {
        const char* keyword;
        double x0, y0;  // the clip at the first frame of opening
    } cases[] = {{"above", 0, -40}, {"left", -80, 0}, {"right", 80, 0}, {"center", 0, 40}, {"right_above", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        anchor->set_popUpPosition(c.keyword);
        anchor->set_displayPopUp(true);
        ASSERT_NE(popUp->get_scrollRect(), nullptr);
        EXPECT_EQ(clipX(), c.x0);
        EXPECT_EQ(clipY(), c.y0);
        frameAfter(300);
        EXPECT_EQ(popUp->get_scrollRect(), nullptr);
        anchor->set_displayPopUp(false);
        ASSERT_NE(popUp->get_scrollRect(), nullptr);
        // Closing swaps the table: it ends where opening began.
        frameAfter(140);
        // A zero start marks an axis without travel to compare, so "right_above" skips both
        // checks.
        if (c.x0 != 0) {
            EXPECT_NEAR(clipX(), c.x0, 2);
        }
        if (c.y0 != 0) {
            EXPECT_NEAR(clipY(), c.y0, 2);
        }
        frameAfter(300);
        EXPECT_EQ(popUp->get_parent(), nullptr);
    }
}

TEST_F(PopUpAnchorTest, ClosingMidOpenJumpsToTheEndThenSlidesOut) {
    anchor->set_popUpPosition("below");
    anchor->set_displayPopUp(true);
    frameAfter(100);
    ASSERT_GT(clipY(), 0);
    // The clip is partway here. Instead of turning back from there, the close starts at 0 and
    // takes its whole time: still shown after 100 ms, gone by 160.
    anchor->set_displayPopUp(false);
    ASSERT_NE(popUp->get_scrollRect(), nullptr);
    EXPECT_EQ(clipY(), 0);  // the close starts from the fully open clip
    EXPECT_FALSE(popUp->get_enabled());
    frameAfter(100);
    EXPECT_TRUE(shown());
    frameAfter(60);
    EXPECT_EQ(popUp->get_parent(), nullptr);
    // The interrupted opening had already disabled the pop-up. Were that false taken for the
    // pop-up's own state, it would end up disabled for good.
    EXPECT_TRUE(popUp->get_enabled());
}

TEST_F(PopUpAnchorTest, ThePopUpCannotReplaceItsClipWhileAnimating) {
    anchor->set_popUpPosition("below");
    anchor->set_displayPopUp(true);
    frameAfter(100);
    double y = clipY();
    // Its position and size differ from the animated clip in every value, so the checks show that
    // neither was taken over.
    Ref<Rectangle> own = make<Rectangle>(5, 5, 10, 10);
    popUp->set_scrollRect(own.get());
    ASSERT_NE(popUp->get_scrollRect(), nullptr);
    EXPECT_EQ(clipX(), 0);
    EXPECT_EQ(clipY(), y);
    EXPECT_EQ(popUp->get_scrollRect()->width, 80);
    // Brings the total to 300 ms, past the end of the opening.
    frameAfter(200);
    // After the animation the pop-up's own clip changes stay.
    popUp->set_scrollRect(own.get());
    EXPECT_EQ(clipX(), 5);
}

TEST_F(PopUpAnchorTest, ZeroDurationsActAtOnce) {
    anchor->set_openDuration(0);
    anchor->set_closeDuration(0);
    anchor->set_popUpPosition("below");
    anchor->set_displayPopUp(true);
    EXPECT_TRUE(shown());
    EXPECT_EQ(popUp->get_scrollRect(), nullptr);
    // Zero duration must not leave an animation waiting for the next frame; none is registered at
    // all.
    EXPECT_EQ(Animation::activeCount(), 0);
    anchor->set_displayPopUp(false);
    EXPECT_EQ(popUp->get_parent(), nullptr);
}

TEST_F(PopUpAnchorTest, LeavingTheStageHidesOneDeferredCallLaterAndReturningShows) {
    anchor->set_openDuration(0);
    anchor->set_closeDuration(0);
    anchor->set_popUpPosition("below");
    anchor->set_displayPopUp(true);
    ASSERT_TRUE(shown());
    // The pop-up belongs to the manager, so removing the host does not take it along. The anchor
    // hides it in a deferred call that runs with the next frame.
    sm->removeElement(host.get());
    EXPECT_TRUE(shown());
    stage()->frame();
    EXPECT_EQ(popUp->get_parent(), nullptr);
    // The wish to show outlives the hiding, and it is what brings the pop-up back when the host
    // returns.
    EXPECT_TRUE(anchor->get_displayPopUp());

    // Moving the host while it is away proves that the position is worked out anew: 0 + 10 = 10
    // for x, while y stays 55 + 22.
    host->set_x(0);
    sm->addElement(host.get());
    EXPECT_EQ(popUp->get_parent(), nullptr);
    settleLayout();
    ASSERT_TRUE(shown());
    EXPECT_DOUBLE_EQ(popUp->get_x(), 10);
    EXPECT_DOUBLE_EQ(popUp->get_y(), ay + 22);
}

TEST_F(PopUpAnchorTest, LeavingTheStageWhileShownRunsTheCloseAnimation) {
    anchor->set_openDuration(0);
    anchor->set_displayPopUp(true);
    sm->removeElement(host.get());
    // Runs the deferred close without moving the clock, so the clip is seen at the start of its
    // slide, although the anchor itself has already left the stage.
    stage()->frame();
    ASSERT_NE(popUp->get_scrollRect(), nullptr);
    EXPECT_TRUE(shown());
    frameAfter(200);
    EXPECT_EQ(popUp->get_parent(), nullptr);
}

TEST_F(PopUpAnchorTest, WithoutAPopUpNothingShowsUntilAskedAgain) {
    anchor->set_openDuration(0);
    // Emptied before the listener is added, so this change is not counted.
    anchor->set_popUp(nullptr);
    int changes = 0;
    anchor->addEventListener("popUpChanged", closure([&](const DynArgs& a) {
                                 Event* e = a[0].as<Event>();
                                 EXPECT_FALSE(e->bubbles || e->cancelable);
                                 ++changes;
                                 return Dynamic();
                             }));
    anchor->set_displayPopUp(true);
    EXPECT_EQ(PopUpManager::get_popUpList()->length(), 0);
    anchor->set_popUp(popUp.get());
    // Setting the same pop-up again raises no event, so the count stays at 1.
    anchor->set_popUp(popUp.get());
    EXPECT_EQ(changes, 1);
    settleLayout();
    // The anchor has been asked to show since before it had a pop-up, yet receiving one does not
    // act on that request. Turning the flag off and on makes a new one.
    EXPECT_EQ(popUp->get_parent(), nullptr);
    anchor->set_displayPopUp(false);
    anchor->set_displayPopUp(true);
    EXPECT_TRUE(shown());
}

TEST_F(PopUpAnchorTest, WidthAndHeightFollowTheAnchorWhenAsked) {
    anchor->set_openDuration(0);
    anchor->set_popUpWidthMatchesAnchorWidth(true);
    anchor->set_displayPopUp(true);
    // The width is matched as the pop-up is shown, with no layout pass, and the height keeps its
    // own 40 because only the width was asked for. Changes made while it is shown, as below, are
    // read after the layout settles.
    EXPECT_EQ(popUp->get_width(), 120);
    EXPECT_EQ(popUp->get_height(), 40);
    anchor->set_width(150);
    anchor->set_popUpHeightMatchesAnchorHeight(true);
    settleLayout();
    EXPECT_EQ(popUp->get_width(), 150);
    EXPECT_EQ(popUp->get_height(), 22);
}

TEST_F(PopUpAnchorTest, AReplacedPopUpIsTakenDownAndTheNewOneWaits) {
    anchor->set_popUpPosition("below");
    anchor->set_displayPopUp(true);
    frameAfter(100);
    auto other = make<Group>();
    other->set_width(30);
    other->set_height(30);
    // Replacing it halfway through the opening must undo everything at once, without a closing
    // slide: the old pop-up loses parent, owner and clip and is enabled again.
    anchor->set_popUp(other.get());
    EXPECT_EQ(popUp->get_parent(), nullptr);
    EXPECT_EQ(popUp->get_owner(), nullptr);
    EXPECT_EQ(popUp->get_scrollRect(), nullptr);
    EXPECT_TRUE(popUp->get_enabled());
    EXPECT_EQ(other->get_parent(), nullptr);
    EXPECT_EQ(PopUpManager::get_popUpList()->length(), 0);
    // A layout pass with nothing placed moves nothing.
    anchor->invalidateDisplayList();
    settleLayout();
    // Long enough for the cut-off opening to have ended, had it still been running; it must not
    // bring in the new pop-up.
    frameAfter(300);
    EXPECT_EQ(other->get_parent(), nullptr);
    anchor->set_displayPopUp(false);
    anchor->set_displayPopUp(true);
    EXPECT_EQ(other->get_parent(), sm.get());
}

TEST_F(PopUpAnchorTest, AskedForAgainWhileClosingItShowsWhenTheCloseEnds) {
    anchor->set_openDuration(0);
    anchor->set_displayPopUp(true);
    anchor->set_displayPopUp(false);
    frameAfter(50);
    // The running close is not reversed: the pop-up stays up and the slide goes on. After another
    // 150 ms, 200 in total, the close is over and the request is met by showing it again, without
    // a clip because opening takes no time.
    anchor->set_displayPopUp(true);
    EXPECT_TRUE(shown());
    frameAfter(150);
    EXPECT_TRUE(shown());
    EXPECT_TRUE(anchor->popUpIsDisplayed);
    EXPECT_EQ(popUp->get_owner().get(), anchor.get());
    EXPECT_EQ(popUp->get_scrollRect(), nullptr);
}

TEST_F(PopUpAnchorTest, APopUpDisabledBeforeAnAnimationStaysDisabled) {
    popUp->set_enabled(false);
    anchor->set_displayPopUp(true);
    frameAfter(300);
    EXPECT_FALSE(popUp->get_enabled());
    // The state to restore is noted afresh for each animation: false was kept across the opening,
    // and true must now come back after the close, though the pop-up is disabled while it moves.
    popUp->set_enabled(true);
    anchor->set_displayPopUp(false);
    EXPECT_FALSE(popUp->get_enabled());
    frameAfter(200);
    EXPECT_TRUE(popUp->get_enabled());
}

}  // namespace

namespace {
TEST_F(PopUpAnchorTest, AnAnchorArrivingWithItsPopUpWantedShowsItAfterItsFirstLayout) {
    // A second anchor is used because the fixture's own is already on the stage, and here the
    // request must come before the anchor has a parent.
    auto late = make<PopUpAnchor>();
    late->set_width(50);
    late->set_height(10);
    late->set_x(100);
    auto other = make<Group>();
    other->set_width(30);
    other->set_height(20);
    late->set_popUp(other.get());
    late->set_popUpPosition("below");
    late->set_displayPopUp(true);
    EXPECT_EQ(other->get_parent(), nullptr);  // not on the stage yet
    host->addElement(late.get());
    EXPECT_EQ(other->get_parent(), nullptr);  // one deferred call later
    settleLayout();
    ASSERT_EQ(other->get_parent(), sm.get());
    EXPECT_EQ(other->get_owner().get(), late.get());
    // Host x 30 plus anchor x 100 is 130; host y 50 plus the anchor's height of 10 is 60, as this
    // anchor's y was left unset.
    EXPECT_DOUBLE_EQ(other->get_x(), 130);
    EXPECT_DOUBLE_EQ(other->get_y(), 60);
    ASSERT_NE(other->get_scrollRect(), nullptr);  // opening, with the clock standing still
    EXPECT_EQ(other->get_scrollRect()->y, 20);
    frameAfter(300);
    EXPECT_EQ(other->get_scrollRect(), nullptr);
    // TearDown looks after the fixture's anchor only, so this one takes its pop-up down here, at
    // once.
    late->set_closeDuration(0);
    late->set_displayPopUp(false);
    EXPECT_EQ(other->get_parent(), nullptr);
}
}  // namespace
