#pragma once
// Background threads for jobs (one to eight). Threads start on demand: a job that finds
// every thread busy starts another, up to the limit; idle threads wait without spinning.
// Jobs never touch display objects; they hand results to the main thread through
// MainThreadQueue.
#include <functional>

class WorkerPool {
public:
    using Job = std::function<void()>;
    static constexpr int kMinThreads = 1, kMaxThreads = 8;

    // Queues a job; safe from any thread.
    static void run(Job job);
    // The most threads the pool may start (clamped to 1..8); takes effect for new threads.
    static void setMaxThreads(int n);
    static int maxThreads();
    // Threads started so far.
    static int threadCount();
};
