/*
 * Runs queued jobs on worker threads, oldest first, and carries tasks back to the main thread. A
 * worker takes a job under _lock but runs it unlocked, so a job may queue others. Delivery belongs
 * to no single engine: postToMain() uses the installed poster or else one process-wide queue,
 * which the main thread must drain itself.
 */
#include "kit/app/TransferEngine.h"

#include <algorithm>
#include <chrono>

TransferEngine::TransferEngine(int maxThreads) : _maxThreads(std::clamp(maxThreads, 1, MAX_THREADS)) {}

TransferEngine::~TransferEngine() {
    {
        std::lock_guard<std::mutex> g(_lock);
        _stopping = true;
        _jobs.clear();
    }
    // Done after _lock is released, because a woken worker needs it to see _stopping and leave;
    // joining while holding it would deadlock.
    _wake.notify_all();
    for (auto& t : _threads) t.join();
}

TransferEngine& TransferEngine::shared() {
    // Leaked on purpose: workers may still be inside libcurl at process exit.
    static TransferEngine* engine = new TransferEngine(MAX_THREADS);
    return *engine;
}

void TransferEngine::queue(Task job) {
    std::lock_guard<std::mutex> g(_lock);
    // The new job is counted before the comparison: with one idle worker and one job still
    // waiting, a second job makes 1 < 2 and starts a thread. That thread needs no notification,
    // since the wait tests the queue before sleeping.
    _jobs.push_back(std::move(job));
    // One more thread only when every started one is busy.
    if (_idle < int(_jobs.size()) && int(_threads.size()) < _maxThreads)
        _threads.emplace_back([this] { workerLoop(); });
    else
        _wake.notify_one();
}

int TransferEngine::running() const {
    std::lock_guard<std::mutex> g(_lock);
    return _running;
}

int TransferEngine::peakRunning() const {
    std::lock_guard<std::mutex> g(_lock);
    return _peak;
}

void TransferEngine::workerLoop() {
    std::unique_lock<std::mutex> g(_lock);
    for (;;) {
        ++_idle;
        _wake.wait(g, [this] { return _stopping || !_jobs.empty(); });
        --_idle;
        // Checked before the queue is read, as the destructor has emptied it.
        if (_stopping) return;
        Task job = std::move(_jobs.front());
        _jobs.pop_front();
        _peak = std::max(_peak, ++_running);
        g.unlock();
        job();
        job = nullptr;  // release what the job holds before it counts as done
        g.lock();
        --_running;
    }
}

// ---- Main-thread delivery ----

namespace {
struct MainQueue {
    std::mutex lock;
    std::condition_variable ready;
    std::deque<TransferEngine::Task> tasks;
    std::function<void(TransferEngine::Task)> poster;
};
MainQueue& mainQueue() {
    static MainQueue* q = new MainQueue();
    return *q;
}
}  // namespace

void TransferEngine::postToMain(Task fn) {
    MainQueue& q = mainQueue();
    std::unique_lock<std::mutex> g(q.lock);
    if (q.poster) {
        // The poster is copied and called unlocked, so it may itself post or replace the poster
        // without deadlock.
        auto poster = q.poster;
        g.unlock();
        poster(std::move(fn));
        return;
    }
    // A waiter sleeps only on an empty queue, and drains all of it once woken.
    bool wasEmpty = q.tasks.empty();
    q.tasks.push_back(std::move(fn));
    g.unlock();
    if (wasEmpty) q.ready.notify_all();
}

void TransferEngine::setMainThreadPoster(std::function<void(Task)> poster) {
    MainQueue& q = mainQueue();
    std::lock_guard<std::mutex> g(q.lock);
    q.poster = std::move(poster);
}

// Tasks run unlocked and may post more; those stored in this queue run in the same call and are
// counted.
int TransferEngine::drainMainThread() {
    MainQueue& q = mainQueue();
    int ran = 0;
    for (;;) {
        Task t;
        {
            std::lock_guard<std::mutex> g(q.lock);
            if (q.tasks.empty()) return ran;
            t = std::move(q.tasks.front());
            q.tasks.pop_front();
        }
        t();
        ++ran;
    }
}

// Returns 0 if the time passes with nothing posted.
int TransferEngine::waitAndDrainMainThread(int timeoutMs) {
    MainQueue& q = mainQueue();
    {
        std::unique_lock<std::mutex> g(q.lock);
        q.ready.wait_for(g, std::chrono::milliseconds(timeoutMs), [&] { return !q.tasks.empty(); });
    }
    return drainMainThread();
}
