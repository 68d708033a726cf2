#include "kit/utils/Timer.h"
#include <cmath>
#include "kit/utils/KitClock.h"
#include "kit/display/Error.h"
#include "kit/events/TimerEvent.h"
#include "kit/utils/TimerQueue.h"
#include "runtime/ClassBuilder.h"

Timer::Timer(double delay, int repeatCount) : _delay(0), _repeatCount(repeatCount) { set_delay(delay); }

Timer::~Timer() {
    if (_handle) TimerQueue::cancel(_handle);
}

void Timer::set_delay(double v) {
    if (!(v >= 0) || !std::isfinite(v)) RangeError::raise("The Timer delay specified is out of range.", 2066);
    _delay = v;
    if (get_running()) {
        stop();
        start();
    }
}

void Timer::set_repeatCount(int v) {
    _repeatCount = v;
    if (_repeatCount > 0 && _currentCount >= _repeatCount) stop();
}

void Timer::start() {
    if (get_running()) return;
    arm(KitClock::now() + _delay);
}

void Timer::arm(double due) {
    _due = due;
    Ref<Timer> self(this);  // a running timer lives until it stops
    _handle = TimerQueue::schedule(due, [self] { self->tick(); });
}

void Timer::stop() {
    ++_stops;
    if (!_handle) return;
    int h = _handle;
    _handle = 0;
    TimerQueue::cancel(h);  // may drop the last reference: nothing after this line
}

void Timer::reset() {
    _currentCount = 0;
    stop();
}

void Timer::tick() {
    KeepAlive self(this);
    _handle = 0;
    ++_currentCount;
    bool done = _repeatCount > 0 && _currentCount >= _repeatCount;
    if (!done) {
        // One tick per frame at most; missed ticks are skipped, not queued up.
        double now = KitClock::now();
        double next = _due + _delay;
        if (next <= now) next = now + std::max(_delay, 1.0);
        arm(next);
    }
    int stops = _stops;
    dispatchEvent(make<TimerEvent>(TimerEvent::TIMER));
    bool stillDone = _repeatCount > 0 && _currentCount >= _repeatCount;
    if (done && _handle == 0 && stillDone) dispatchEvent(make<TimerEvent>(TimerEvent::TIMER_COMPLETE));
    // A listener of the last tick that raised the repeat count (or made it unlimited) and
    // did not stop the timer keeps it going at its current delay.
    if (done && _handle == 0 && !stillDone && _stops == stops) {
        double now = KitClock::now();
        double next = _due + _delay;
        arm(next <= now ? now + std::max(_delay, 1.0) : next);
    }
}

RT_REGISTER_CLASS(Timer, "kit.utils.Timer", EventDispatcher) {
    b.ctor<double, int>({Dynamic(0), Dynamic(0)});
    RT_PROP_ONLY(delay);
    RT_PROP_ONLY(repeatCount);
    RT_PROP_ONLY_READONLY(currentCount);
    RT_PROP_ONLY_READONLY(running);
    RT_METHOD(start);
    RT_METHOD(stop);
    RT_METHOD(reset);
}
