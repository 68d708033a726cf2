#pragma once
// Flushes finished staged files to disk on threads of its own while other downloads are
// still running, so that the barrier before the swap finds most of them durable already
// instead of waiting for all of them at the end. Files come as open descriptors: what is
// flushed is the very file that was written, whatever happens to its name meanwhile.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class StagedFlusher {
public:
    using Done = std::shared_ptr<std::atomic<bool>>;

    // At most this many files wait; past it the caller leaves its file to the barrier,
    // so that waiting files never use up the process's descriptors.
    static constexpr size_t kMaxWaiting = 256;

    // The process-wide flusher, started by its first use and never torn down.
    static StagedFlusher& shared();

    // Takes fd (closed here in any case); done turns true once its data and size are on
    // disk. False, with fd closed, when too many files wait already.
    bool add(int fd, Done done);
    // Waits until every file added before has been dealt with.
    void drain();
    // Closes the files still waiting, unflushed (their done stays false): the barrier
    // flushes them on more threads at once. Answers how many were dropped.
    size_t dropWaiting();

private:
    StagedFlusher();
    void work();

    std::mutex _lock;
    std::condition_variable _ready, _idle;
    std::deque<std::pair<int, Done>> _waiting;
    size_t _busy = 0;
    std::vector<std::thread> _threads;
};
