/*
 * Checks when deferred calls run: on the stage's frame events, once each, the last queued first.
 * The queue is one shared object, so the set-up runs a few frames to empty it before a test
 * starts.
 */
#include <gtest/gtest.h>
#include "UiTestStage.h"
#include "ui/core/CallLater.h"

class CallLaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearUiTestStage();
        for (int i = 0; i < 3; ++i) uiTestStage()->frame();  // drain calls left by other tests
        log.clear();
    }
    Ref<Function> logger(int id) {
        return closure([this, id](const DynArgs& a) {
            // Packs call and argument count into one number: 203 is call 2 with three arguments,
            // 100 is call 1 with none.
            log.push_back(id * 100 + int(a.size()));
            return Dynamic();
        });
    }
    std::vector<int> log;
};

TEST_F(CallLaterTest, NoDelayRunsOnceInReverseOrder) {
    CallLater::callLater(logger(1));
    CallLater::callLater(logger(2), Array::of({Dynamic(1), Dynamic(2), Dynamic(3)}));
    EXPECT_TRUE(DelayCall::getInstance()->listenForRender);
    uiTestStage()->frame();
    EXPECT_EQ(log, (std::vector<int>{203, 100}));
    uiTestStage()->frame();
    EXPECT_EQ(log.size(), 2u);
    EXPECT_FALSE(DelayCall::getInstance()->listenForEnterFrame);
    EXPECT_FALSE(DelayCall::getInstance()->listenForRender);
}

TEST_F(CallLaterTest, DelayedCallsCountEnterFrames) {
    CallLater::callLater(logger(2), nullptr, 2);
    // A negative delay is due on the next frame, while the delay of 2 above waits for the second.
    CallLater::callLater(logger(9), nullptr, -1);
    uiTestStage()->frame();
    EXPECT_EQ(log, std::vector<int>{900});
    uiTestStage()->frame();
    EXPECT_EQ(log, (std::vector<int>{900, 200}));
}

TEST_F(CallLaterTest, CallQueuedFromACallWaitsForTheNextEvent) {
    Ref<Function> inner = logger(7);
    CallLater::callLater(closure([&](const DynArgs&) {
        log.push_back(1);
        CallLater::callLater(inner);
        return Dynamic();
    }));
    // Hands over a single event directly, so the inner call must still be waiting when the log is
    // checked.
    DelayCall::getInstance()->doCallBackFunction(make<Event>("enterFrame").get());
    EXPECT_EQ(log, std::vector<int>{1});
    uiTestStage()->frame();
    EXPECT_EQ(log, (std::vector<int>{1, 700}));
}
