#pragma once
// A component moved; carries the position before the move.
#include "kit/events/Event.h"

class MoveEvent : public Event {
    RT_CLASS(MoveEvent)
public:
    explicit MoveEvent(String type, double oldX, double oldY, bool bubbles = false, bool cancelable = false);

    static const String MOVE;

    double oldX = 0;
    double oldY = 0;

    Ref<Event> clone() override;
};
