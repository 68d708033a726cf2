#pragma once
// Millisecond clocks.
#include <cstdint>

class Clock {
public:
    // Wall clock: milliseconds since 1970-01-01 00:00:00 UTC.
    static int64_t nowMs();
    // Monotonic milliseconds from an arbitrary origin; never goes back.
    static int64_t monotonicMs();
};
