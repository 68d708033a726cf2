#pragma once
// The worker pool of HTTP transfers: 1 to 16 threads of its own (kept apart from the
// kit's worker pool, so that slow downloads never starve background jobs), a FIFO job
// queue, and delivery of a job's records to the main thread in the order they were sent.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class TransferEngine {
public:
    using Task = std::function<void()>;
    static constexpr int MAX_THREADS = 16;

    // Threads start on demand, up to maxThreads (clamped to 1..16).
    explicit TransferEngine(int maxThreads = MAX_THREADS);
    // Waits for the running jobs; queued ones are dropped.
    ~TransferEngine();
    TransferEngine(const TransferEngine&) = delete;
    TransferEngine& operator=(const TransferEngine&) = delete;

    // The process-wide engine of the HTTP client, created by its first use and never torn down.
    static TransferEngine& shared();

    // Queues a job; it runs on a worker thread once one is free.
    void queue(Task job);

    int maxThreads() const { return _maxThreads; }
    // Jobs running now, and the most that ever ran at once.
    int running() const;
    int peakRunning() const;

    // ---- Main-thread delivery ----
    // Runs fn on the main thread, after everything posted before it. Safe from any thread.
    static void postToMain(Task fn);
    // Replaces how records reach the main thread (the frame loop's queue). Without one,
    // records wait in the engine's own queue until drainMainThread runs them.
    static void setMainThreadPoster(std::function<void(Task)> poster);
    // Runs the records waiting in the engine's own queue; returns how many ran.
    static int drainMainThread();
    // Waits up to timeoutMs for a record in the engine's own queue, then drains it.
    static int waitAndDrainMainThread(int timeoutMs);

private:
    void workerLoop();

    const int _maxThreads;
    mutable std::mutex _lock;
    std::condition_variable _wake;
    std::deque<Task> _jobs;
    std::vector<std::thread> _threads;
    int _idle = 0;
    int _running = 0;
    int _peak = 0;
    bool _stopping = false;
};
