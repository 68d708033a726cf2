#pragma once
// "timer" and "timerComplete" of a Timer.
#include "kit/events/Event.h"

class TimerEvent : public Event {
    RT_CLASS(TimerEvent)
public:
    explicit TimerEvent(String type = "", bool bubbles = false, bool cancelable = false);
    // Asks for the stage to be painted right after this event instead of at the frame's end.
    void updateAfterEvent();
    Ref<Event> clone() override;
    String toString() override;
    static const String TIMER, TIMER_COMPLETE;
};
