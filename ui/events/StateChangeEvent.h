#pragma once
// A component's view state is changing or has changed.
#include "kit/display/Event.h"

class StateChangeEvent : public Event {
    RT_CLASS(StateChangeEvent)
public:
    explicit StateChangeEvent(String type, bool bubbles = false, bool cancelable = false, const String& oldState = String(), const String& newState = String());

    static const String CURRENT_STATE_CHANGE;
    static const String CURRENT_STATE_CHANGING;

    String newState;
    String oldState;

    Ref<Event> clone() override;
};
