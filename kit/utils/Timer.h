#pragma once
// Dispatches "timer" once per delay after start, on the main thread, until repeatCount
// ticks (0: forever), then "timerComplete". A running timer keeps itself alive.
#include "kit/events/EventDispatcher.h"

class Timer : public EventDispatcher {
    RT_CLASS(Timer)
public:
    explicit Timer(double delay = 0, int repeatCount = 0);
    ~Timer() override;

    double get_delay() const { return _delay; }
    // A negative or non-finite delay is refused with a RangeError.
    void set_delay(double v);
    int get_repeatCount() const { return _repeatCount; }
    void set_repeatCount(int v);
    int get_currentCount() const { return _currentCount; }
    bool get_running() const { return _handle != 0; }

    void start();
    void stop();
    // Stops and sets currentCount back to 0.
    void reset();

private:
    void arm(double due);
    void tick();
    double _delay;
    int _repeatCount;
    int _currentCount = 0;
    int _handle = 0;
    double _due = 0;
    // Counts stop and reset calls, so a tick can tell whether its listeners stopped it.
    int _stops = 0;
};
