/*
 * Checks how work done on pool threads gets back to the main thread. Future::withWork runs a job,
 * and its result or thrown error, like values the job posts itself, waits in MainThreadQueue until
 * the main thread drains it. The tests therefore call drainUntil() before they look at an outcome,
 * and listeners can touch plain locals because they run inside that drain. The thread limit is
 * global to the pool, so the test that changes it puts it back.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include "kit/app/Future.h"
#include "kit/app/WorkerPool.h"
#include "kit/display/Error.h"
#include "kit/utils/KitClock.h"
#include "kit/utils/MainThreadQueue.h"
#include "runtime/Exception.h"

namespace {
// Drains the main-thread queue until done() or the deadline (10 s).
bool drainUntil(const std::function<bool()>& done) {
    // Deadline and waits are both measured with KitClock, so it has to follow real time here.
    KitClock::useSystem();
    double deadline = KitClock::now() + 10000;
    while (!done()) {
        if (KitClock::now() > deadline) return false;
        // Waits in short steps, so that done() and the deadline are looked at again even when
        // nothing is posted.
        MainThreadQueue::waitUntil(KitClock::now() + 20);
        MainThreadQueue::drain();
    }
    return true;
}
}  // namespace

TEST(WorkerPool, PostedValuesArriveInOrderAndBeforeTheirJobsCompletion) {
    constexpr int kJobs = 1000;
    const std::thread::id mainThread = std::this_thread::get_id();
    // Sized up front and indexed by job, so no element moves while callbacks refer to it. It is
    // written only in posted callbacks, not in the job body.
    std::vector<std::vector<int>> seen(kJobs);
    // Atomic because the very case it counts, a callback off the main thread, could run on several
    // threads at once.
    std::atomic<int> offMain{0};
    int completed = 0, wrongOrder = 0;
    std::vector<Ref<Future>> futures;
    for (int j = 0; j < kJobs; ++j) {
        auto f = Future::withWork([j, &seen, &offMain, mainThread] {
            for (int v = 0; v < 3; ++v)
                MainThreadQueue::post([j, v, &seen, &offMain, mainThread] {
                    if (std::this_thread::get_id() != mainThread) ++offMain;
                    seen[size_t(j)].push_back(v);
                });
            return Dynamic(j * 10);
        });
        f->onComplete([j, &seen, &completed, &wrongOrder, &offMain, mainThread](const Dynamic& v) {
            if (std::this_thread::get_id() != mainThread) ++offMain;
            // The three posted values must already be there when the completion runs: job 7 has to
            // find {0, 1, 2} and the result 70.
            if (seen[size_t(j)] != std::vector<int>{0, 1, 2} || v.toInt() != j * 10) ++wrongOrder;
            ++completed;
        });
        futures.push_back(f);
    }
    ASSERT_TRUE(drainUntil([&] { return completed == kJobs; }));
    EXPECT_EQ(wrongOrder, 0);
    EXPECT_EQ(offMain.load(), 0);
    EXPECT_GE(WorkerPool::threadCount(), 1);
    EXPECT_LE(WorkerPool::threadCount(), WorkerPool::kMaxThreads);
}

TEST(WorkerPool, AThrowingJobReachesTheFailureListener) {
    // Raised errors and C++ exceptions arrive with an "Error: " prefix, while a thrown plain value
    // arrives as it is.
    struct Case {
        const char* name;
        Future::Work work;
        String expected;
    };
    const Case cases[] = {
        {"kit error", [] () -> Dynamic { Error::raise("disk full"); }, "Error: disk full"},
        {"thrown text", [] () -> Dynamic { throwValue(Dynamic("bad zip")); }, "bad zip"},
        {"C++ exception", [] () -> Dynamic { throw std::runtime_error("oops"); }, "Error: oops"},
    };
    for (const Case& c : cases) {
        String failure;
        bool completed = false;
        auto f = Future::withWork(c.work);
        f->onComplete([&](const Dynamic&) { completed = true; });
        f->onError([&](const Dynamic& e) { failure = e.toString(); });
        // Waits for either outcome, so a job that wrongly completes fails the checks below instead
        // of running into the deadline.
        ASSERT_TRUE(drainUntil([&] { return f->get_isError() || f->get_isComplete(); })) << c.name;
        EXPECT_FALSE(completed) << c.name;
        EXPECT_EQ(failure, c.expected) << c.name;
        // A listener added afterwards hears the outcome at once.
        String late;
        f->onError([&](const Dynamic& e) { late = e.toString(); });
        EXPECT_EQ(late, c.expected) << c.name;
    }
}

TEST(WorkerPool, ResultsNeverArriveInsideTheCall) {
    bool called = false;
    auto f = Future::withWork([] { return Dynamic(1); });
    // Gives the worker time to finish first, so the check below shows that a ready result is still
    // held back until a drain.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    f->onComplete([&](const Dynamic&) { called = true; });
    EXPECT_FALSE(called);  // only the frame loop's drain delivers it
    ASSERT_TRUE(drainUntil([&] { return called; }));
    // With false as second argument the work is finished when the call returns, and no drain is
    // needed.
    auto sync = Future::withWork([] { return Dynamic(2); }, false);
    EXPECT_TRUE(sync->get_isComplete());
    EXPECT_EQ(sync->get_value().toInt(), 2);
}

TEST(WorkerPool, ThreadLimitIsClamped) {
    // Remembered because the limit is shared with the other tests; 0 is raised to 1 and 64 is
    // lowered to 8.
    int before = WorkerPool::maxThreads();
    WorkerPool::setMaxThreads(0);
    EXPECT_EQ(WorkerPool::maxThreads(), 1);
    WorkerPool::setMaxThreads(64);
    EXPECT_EQ(WorkerPool::maxThreads(), 8);
    WorkerPool::setMaxThreads(before);
}
