/*
 * Passes tasks from posting threads to the draining thread through one deque, with a single mutex
 * over the tasks, the waker and the sleeping flag. A post can end two kinds of wait: the condition
 * variable wakes waitUntil, and the waker ends a wait bracketed by beginWait and endWait. Neither
 * wait runs tasks; that is left to drain.
 */
#include "kit/utils/MainThreadQueue.h"
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include "kit/utils/KitClock.h"
#include "runtime/Exception.h"
#include "runtime/Trace.h"

namespace {
struct Queue {
    std::mutex lock;
    std::condition_variable posted;
    std::deque<MainThreadQueue::Task> tasks;
    MainThreadQueue::Waker waker = nullptr;
    bool sleeping = false;  // the main thread is in the waker's wait
};
Queue& queue() {
    static Queue* q = new Queue;  // workers may still post while the process exits
    return *q;
}
}  // namespace

void MainThreadQueue::post(Task task) {
    Queue& q = queue();
    {
        std::lock_guard<std::mutex> g(q.lock);
        q.tasks.push_back(std::move(task));
        // Under the lock, so that setWaker(nullptr) returns only once no wake is under way.
        if (q.sleeping && q.waker) {
            q.sleeping = false;
            q.waker();
        }
    }
    q.posted.notify_one();
}

// The count is taken once at the start, so a task that posts again cannot keep this call going.
// With 3 tasks queued, the second of which posts another, 3 run and the new one stays for the next
// drain.
size_t MainThreadQueue::drain(const std::function<void(const Dynamic&)>& onError) {
    Queue& q = queue();
    size_t n;
    {
        std::lock_guard<std::mutex> g(q.lock);
        n = q.tasks.size();
    }
    for (size_t i = 0; i < n; ++i) {
        Task t;
        {
            // Held only to take the task out: the mutex is not recursive, so a task that posts
            // would deadlock if it ran under it.
            std::lock_guard<std::mutex> g(q.lock);
            t = std::move(q.tasks.front());
            q.tasks.pop_front();
        }
        try {
            t();
        } catch (const DynamicException& e) {
            if (onError) onError(e.value());
            else trace("kit/display/MainThreadQueue", 0, "[Error] " + e.value().toString());
        } catch (const std::exception& e) {
            if (onError) onError(Dynamic(String(e.what())));
            else trace("kit/display/MainThreadQueue", 0, String("[Error] ") + e.what());
        }
    }
    return n;
}

void MainThreadQueue::clear() {
    Queue& q = queue();
    std::deque<Task> dropped;
    {
        std::lock_guard<std::mutex> g(q.lock);
        dropped.swap(q.tasks);
    }
    // The tasks' captures die outside the lock: they may post again.
}

size_t MainThreadQueue::pending() {
    Queue& q = queue();
    std::lock_guard<std::mutex> g(q.lock);
    return q.tasks.size();
}

void MainThreadQueue::waitUntil(double ms) {
    if (KitClock::isManual()) {
        KitClock::sleepUntil(ms);
        return;
    }
    Queue& q = queue();
    std::unique_lock<std::mutex> g(q.lock);
    auto posted = [&] { return !q.tasks.empty(); };
    // Infinity gets the untimed wait because it cannot be converted to the clock's finite
    // duration.
    if (std::isinf(ms) && ms > 0) {
        q.posted.wait(g, posted);
        return;
    }
    double wait = ms - KitClock::now();
    if (!(wait > 0) || posted()) return;
    q.posted.wait_for(g, std::chrono::duration<double, std::milli>(wait), posted);
}

void MainThreadQueue::setWaker(Waker waker) {
    Queue& q = queue();
    std::lock_guard<std::mutex> g(q.lock);
    q.waker = waker;
    q.sleeping = false;
}

// The empty check and the flag share one lock with post, so a task is either seen here or finds
// sleeping set and calls the waker.
bool MainThreadQueue::beginWait() {
    Queue& q = queue();
    std::lock_guard<std::mutex> g(q.lock);
    if (!q.tasks.empty()) return false;
    q.sleeping = true;
    return true;
}

void MainThreadQueue::endWait() {
    Queue& q = queue();
    std::lock_guard<std::mutex> g(q.lock);
    q.sleeping = false;
}
