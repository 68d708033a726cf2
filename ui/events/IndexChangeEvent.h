#pragma once
// A selected index is changing or has changed.
#include "kit/events/Event.h"

class IndexChangeEvent : public Event {
    RT_CLASS(IndexChangeEvent)
public:
    explicit IndexChangeEvent(String type, bool bubbles = false, bool cancelable = false, int oldIndex = -1, int newIndex = -1);

    static const String CHANGE;
    static const String CHANGING;

    int newIndex = 0;
    int oldIndex = 0;

    Ref<Event> clone() override;
};
