#pragma once
// Shared by the effect tests: the test stage on a manual clock, frames advanced by time,
// and an engine left with no active animation after each test.
#include <gtest/gtest.h>
#include "../UiTestStage.h"
#include "kit/utils/KitClock.h"
#include "kit/utils/TimerQueue.h"
#include "runtime/Function.h"
#include "ui/effects/animation/Animation.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearUiTestStage();
        KitClock::useManual(100000);
    }
    void TearDown() override {
        stopAll();
        KitClock::useSystem();
        clearUiTestStage();
    }
    static Stage* stage() { return uiTestStage(); }
    static void stopAll() {
        while (Animation::activeCount() > 0)
            Animation::removeAnimation(Animation::get_activeAnimations()->items[0].as<Animation>());
    }
    // Moves the clock on and runs one frame (the shared timer fires in it when due).
    static void frameAfter(double ms) {
        KitClock::advance(ms);
        stage()->frame();
    }
    static double now() { return double(getTimer()); }
};
