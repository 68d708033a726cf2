#include "kit/utils/TimerQueue.h"
#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>
#include <vector>
#include "kit/utils/KitClock.h"
#include "runtime/Exception.h"

namespace {
struct Key {
    double due;
    uint64_t seq;
    bool operator<(const Key& o) const { return due < o.due || (due == o.due && seq < o.seq); }
};
struct State {
    std::map<Key, std::pair<int, TimerQueue::Callback>> byDue;
    std::unordered_map<int, Key> byHandle;
    uint64_t seq = 0;
    int nextHandle = 1;
};
// Never destroyed: callbacks still queued at exit must not run destructors into it.
State& state() {
    static State* s = new State;
    return *s;
}
}  // namespace

int TimerQueue::schedule(double due, Callback cb) {
    State& s = state();
    int h = s.nextHandle++;
    if (s.nextHandle <= 0) s.nextHandle = 1;
    Key k{due, s.seq++};
    s.byDue.emplace(k, std::make_pair(h, std::move(cb)));
    s.byHandle.emplace(h, k);
    return h;
}

void TimerQueue::clear() {
    State& s = state();
    // Moved out first: a callback's captures may cancel other timers while they die.
    auto byDue = std::move(s.byDue);
    s.byDue.clear();
    s.byHandle.clear();
    byDue.clear();
}

bool TimerQueue::cancel(int handle) {
    State& s = state();
    auto it = s.byHandle.find(handle);
    if (it == s.byHandle.end()) return false;
    s.byDue.erase(it->second);
    s.byHandle.erase(it);
    return true;
}

void TimerQueue::runDue(double now, const std::function<void(const Dynamic&)>& onError) {
    State& s = state();
    uint64_t limit = s.seq;  // work scheduled while running waits for the next frame
    for (;;) {
        auto it = s.byDue.begin();
        while (it != s.byDue.end() && it->first.due <= now && it->first.seq >= limit) ++it;
        if (it == s.byDue.end() || it->first.due > now) break;
        Callback cb = std::move(it->second.second);
        s.byHandle.erase(it->second.first);
        s.byDue.erase(it);
        try {
            cb();
        } catch (const DynamicException& e) {
            if (onError) onError(e.value());
            else throw;
        }
    }
}

size_t TimerQueue::pending() { return state().byDue.size(); }

double TimerQueue::nextDue() {
    State& s = state();
    return s.byDue.empty() ? std::numeric_limits<double>::infinity() : s.byDue.begin()->first.due;
}

int setTimeout(const Ref<Function>& closure, double delayMs, const DynArgs& args) {
    if (!closure) throwFault(Fault::NullFunctionPointer);
    if (!(delayMs > 0)) delayMs = 0;
    return TimerQueue::schedule(KitClock::now() + delayMs, [closure, args] { closure->call(args); });
}

void clearTimeout(int id) { TimerQueue::cancel(id); }

// Past 2^31 ms the value wraps as a 32-bit counter does, so that an unsigned difference of
// two readings stays the elapsed time.
int getTimer() { return int(uint32_t(int64_t(std::floor(KitClock::now())))); }
