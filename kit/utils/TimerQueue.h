#pragma once
// Scheduled callbacks of the main thread: Timer ticks and setTimeout calls, run by the
// frame tick when due on the kit's clock, earliest first, then in scheduling order.
#include <functional>
#include "runtime/Function.h"

class TimerQueue {
public:
    using Callback = std::function<void()>;
    // Returns a handle (> 0) that cancel() takes.
    static int schedule(double dueMs, Callback cb);
    static bool cancel(int handle);
    // Runs the callbacks due at nowMs that were scheduled before this call.
    static void runDue(double nowMs, const std::function<void(const Dynamic&)>& onError = {});
    static size_t pending();
    // Drops every scheduled callback (the kit's reset).
    static void clear();
    // The earliest due time, or infinity.
    static double nextDue();
};

// Calls the closure once with the arguments after delay milliseconds; answers its id.
int setTimeout(const Ref<Function>& closure, double delayMs, const DynArgs& args = {});
void clearTimeout(int id);
// Milliseconds since the kit started, on the kit's clock, modulo 2^32 as a signed value.
int getTimer();
