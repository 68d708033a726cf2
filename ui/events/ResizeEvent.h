#pragma once
// A component's size changed; carries the size before the change.
#include "kit/events/Event.h"

class ResizeEvent : public Event {
    RT_CLASS(ResizeEvent)
public:
    explicit ResizeEvent(String type, double oldWidth, double oldHeight, bool bubbles = false, bool cancelable = false);

    static const String RESIZE;

    double oldHeight = 0;
    double oldWidth = 0;

    Ref<Event> clone() override;
};
