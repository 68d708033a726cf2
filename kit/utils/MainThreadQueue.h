#pragma once
// The one first-in-first-out queue from any thread to the main thread. Worker jobs,
// their posted values and transfer completions all travel through it, so whatever one
// thread posts arrives in posting order. The frame loop drains it at the start of
// each frame, after native input.
#include <functional>
#include "runtime/Dynamic.h"

class MainThreadQueue {
public:
    using Task = std::function<void()>;
    // Safe from any thread.
    static void post(Task task);
    // Runs the tasks posted before this call, in order, on the calling (main) thread.
    // A task that throws is reported to onError (or traced) and the rest still run.
    static size_t drain(const std::function<void(const Dynamic&)>& onError = {});
    static size_t pending();
    // Drops the tasks not run yet (the kit's reset); later posts arrive as usual.
    static void clear();
    // Blocks until a task is posted or the time (kit clock, ms; infinity: no limit)
    // passes; for loops that have nothing else to wait for.
    static void waitUntil(double ms);

    // ---- A main thread that sleeps in another wait (a window's event wait) ----
    // How a post wakes that wait; called on the posting thread, at most once per wait.
    using Waker = void (*)();
    static void setWaker(Waker waker);
    // Around the wait: beginWait() answers false when a task is already there (do not
    // wait); between the two calls the first post calls the waker.
    static bool beginWait();
    static void endWait();
};
