/*
 * Checks the wall clock against the system's UTC seconds, allowing one second either way, and the
 * monotonic clock across a 20 ms sleep.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <ctime>
#include <thread>
#include "runtime/Clock.h"

TEST(Clock, WallClockIsUtcMilliseconds) {
    int64_t ms = Clock::nowMs();
    int64_t secs = int64_t(std::time(nullptr));
    EXPECT_LE(std::llabs(ms / 1000 - secs), 1);
}

TEST(Clock, MonotonicAdvances) {
    int64_t a = Clock::monotonicMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    int64_t b = Clock::monotonicMs();
    EXPECT_GE(b - a, 19);
    EXPECT_LT(b - a, 2000);
}
