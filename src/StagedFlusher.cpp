/*
 * Runs a queue of descriptors served by a few detached threads. add puts a file in; a worker takes
 * it out, flushes and closes it, and sets its flag on success. _lock guards the queue and _busy,
 * which together tell drain when nothing is waiting or in flight.
 */
#include "src/StagedFlusher.h"

#include <unistd.h>

namespace {
// Each flush mostly waits for the device; a few at once let it merge them.
constexpr unsigned kThreads = 4;
}  // namespace

StagedFlusher& StagedFlusher::shared() {
    // Leaked on purpose: its threads may still be flushing at process exit.
    static StagedFlusher* flusher = new StagedFlusher();
    return *flusher;
}

StagedFlusher::StagedFlusher() {
    for (unsigned i = 0; i < kThreads; ++i) _threads.emplace_back([this] { work(); });
    for (auto& t : _threads) t.detach();
}

bool StagedFlusher::add(int fd, Done done) {
    {
        std::lock_guard<std::mutex> g(_lock);
        if (_waiting.size() < kMaxWaiting) {
            _waiting.emplace_back(fd, std::move(done));
            _ready.notify_one();
            return true;
        }
    }
    ::close(fd);
    return false;
}

void StagedFlusher::drain() {
    std::unique_lock<std::mutex> g(_lock);
    _idle.wait(g, [this] { return _waiting.empty() && _busy == 0; });
}

size_t StagedFlusher::dropWaiting() {
    std::deque<std::pair<int, Done>> dropped;
    {
        std::lock_guard<std::mutex> g(_lock);
        dropped.swap(_waiting);
        // With no worker busy, none would come along later to wake a waiting drain.
        if (_busy == 0) _idle.notify_all();
    }
    for (auto& job : dropped) ::close(job.first);
    return dropped.size();
}

void StagedFlusher::work() {
    for (;;) {
        std::pair<int, Done> job;
        {
            std::unique_lock<std::mutex> g(_lock);
            _ready.wait(g, [this] { return !_waiting.empty(); });
            job = std::move(_waiting.front());
            _waiting.pop_front();
            // Counted under the same lock as the removal, or drain could see an empty queue while
            // this file is still being flushed.
            ++_busy;
        }
        bool ok = ::fdatasync(job.first) == 0;
        ::close(job.first);
        // Set before _busy drops, so that the flag is final once drain returns.
        if (ok) job.second->store(true);
        {
            std::lock_guard<std::mutex> g(_lock);
            --_busy;
            if (_waiting.empty() && _busy == 0) _idle.notify_all();
        }
    }
}
