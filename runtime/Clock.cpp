/*
 * Reads the system and steady clocks in whole milliseconds; measure intervals with the steady one,
 * since the system clock can be adjusted.
 */
#include "runtime/Clock.h"
#include <chrono>

int64_t Clock::nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t Clock::monotonicMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
