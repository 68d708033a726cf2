// The leak check every kit and UI test ends with: it names what a test left alive.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <string>
#include "LiveObjectCheck.h"
#include "kit/events/Event.h"
#include "kit/display/Sprite.h"
#include "runtime/Function.h"

using ::testing::HasSubstr;

TEST(LiveObjectCheckTest, NamesAComponentKeptPastTheCheckAndNothingOnceItGoes) {
    LiveObjectCheck check;
    check.start();
    Ref<Sprite> kept = make<Sprite>();
    Ref<Event> alsoKept = make<Event>("x");
    std::string leaked = check.leaks();
    EXPECT_THAT(leaked, HasSubstr("2 objects left alive"));
    EXPECT_THAT(leaked, HasSubstr("Sprite"));
    EXPECT_THAT(leaked, HasSubstr("Event"));
    kept = nullptr;
    alsoKept = nullptr;
    EXPECT_EQ(check.leaks(), "");
}

// Run only by the test below, in a process of its own: a sprite that listens to itself
// through a closure holding it is a cycle, so it never dies.
TEST(LiveObjectCheckTest, DISABLED_LeaksASpriteThroughACycle) {
    Ref<Sprite> s = make<Sprite>();
    s->addEventListener("x", closure([s](const DynArgs&) { return Dynamic(); }));
}

TEST(LiveObjectCheckTest, TheTestThatLeaksFailsNamingTheLeakedClass) {
    LeakingTestRun run = runDisabledTestAlone("LiveObjectCheckTest.DISABLED_LeaksASpriteThroughACycle");
    const std::string& out = run.out;
    int status = run.status;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << out;
    EXPECT_THAT(out, HasSubstr("left alive"));
    EXPECT_THAT(out, HasSubstr("Sprite"));
    EXPECT_THAT(out, HasSubstr("Closure"));
    EXPECT_THAT(out, HasSubstr("[  FAILED  ] LiveObjectCheckTest.DISABLED_LeaksASpriteThroughACycle"));
}
