// The leak check every UI test ends with, as a UI test meets it: a component the test left
// in a cycle is named when the test ends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <string>
#include "LiveObjectCheck.h"
#include "kit/events/MouseEvent.h"
#include "runtime/Function.h"
#include "ui/UiTestStage.h"
#include "ui/components/Button.h"

// Run only by the test below, in a process of its own: a button on the stage whose click
// listener holds the button is a cycle, so it outlives the test stage.
TEST(LiveObjectCheckUiTest, DISABLED_LeaksAButtonThroughACycle) {
    Ref<Button> b = make<Button>();
    b->addEventListener(MouseEvent::CLICK, closure([b](const DynArgs&) { return Dynamic(); }));
    uiTestStage()->addChild(b.get());
    settleLayout();
}

TEST(LiveObjectCheckUiTest, TheUiTestThatLeaksAComponentFailsNamingIt) {
    LeakingTestRun run = runDisabledTestAlone("LiveObjectCheckUiTest.DISABLED_LeaksAButtonThroughACycle");
    const std::string& out = run.out;
    int status = run.status;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << out;
    EXPECT_THAT(out, ::testing::HasSubstr("left alive"));
    EXPECT_THAT(out, ::testing::HasSubstr("Button"));
    EXPECT_THAT(out, ::testing::HasSubstr("Closure"));
    EXPECT_THAT(out, ::testing::HasSubstr("[  FAILED  ] LiveObjectCheckUiTest.DISABLED_LeaksAButtonThroughACycle"));
}
