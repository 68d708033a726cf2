/*
 * Runs queued jobs in the background, oldest first, on detached threads that never stop. One Pool
 * holds the queue and the counts, all guarded by its lock, while jobs run unlocked so that they
 * may queue others.
 */
#include "kit/app/WorkerPool.h"
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {
struct Pool {
    std::mutex lock;
    std::condition_variable work;
    std::deque<WorkerPool::Job> jobs;
    int threads = 0, idle = 0, maxThreads = WorkerPool::kMaxThreads;

    void loop() {
        std::unique_lock<std::mutex> g(lock);
        for (;;) {
            ++idle;
            work.wait(g, [&] { return !jobs.empty(); });
            --idle;
            WorkerPool::Job job = std::move(jobs.front());
            jobs.pop_front();
            g.unlock();
            job();  // jobs catch their own failures (see Future)
            // Releases what the job captured before the worker goes back to waiting.
            job = nullptr;
            g.lock();
        }
    }
};
// Never destroyed: worker threads run until the process ends.
Pool& pool() {
    static Pool* p = new Pool;
    return *p;
}
}  // namespace

void WorkerPool::run(Job job) {
    Pool& p = pool();
    bool start = false;
    {
        std::lock_guard<std::mutex> g(p.lock);
        p.jobs.push_back(std::move(job));
        // The thread is counted under the lock but started outside it, so simultaneous callers
        // cannot pass the limit together.
        if (int(p.jobs.size()) > p.idle && p.threads < p.maxThreads) {
            ++p.threads;
            start = true;
        }
    }
    if (start) std::thread([&p] { p.loop(); }).detach();
    p.work.notify_one();
}

// Lowering the limit stops no thread: with six started, a limit of 2 leaves all six working.
void WorkerPool::setMaxThreads(int n) {
    std::lock_guard<std::mutex> g(pool().lock);
    pool().maxThreads = std::clamp(n, kMinThreads, kMaxThreads);
}

int WorkerPool::maxThreads() {
    std::lock_guard<std::mutex> g(pool().lock);
    return pool().maxThreads;
}

int WorkerPool::threadCount() {
    std::lock_guard<std::mutex> g(pool().lock);
    return pool().threads;
}
