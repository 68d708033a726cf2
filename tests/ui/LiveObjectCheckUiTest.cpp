// The leak check every UI test ends with, as a UI test meets it: a component the test left
// in a cycle is named when the test ends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <cstdio>
#include <filesystem>
#include <string>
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
    std::string cmd = std::filesystem::read_symlink("/proc/self/exe").string() +
                      " --gtest_also_run_disabled_tests"
                      " --gtest_filter=LiveObjectCheckUiTest.DISABLED_LeaksAButtonThroughACycle 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << out;
    EXPECT_THAT(out, ::testing::HasSubstr("left alive"));
    EXPECT_THAT(out, ::testing::HasSubstr("Button"));
    EXPECT_THAT(out, ::testing::HasSubstr("Closure"));
    EXPECT_THAT(out, ::testing::HasSubstr("[  FAILED  ] LiveObjectCheckUiTest.DISABLED_LeaksAButtonThroughACycle"));
}
