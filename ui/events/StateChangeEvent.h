#pragma once
// A component's view state is changing or has changed.
#include <optional>
#include "kit/events/Event.h"

class StateChangeEvent : public Event {
    RT_CLASS(StateChangeEvent)
public:
    explicit StateChangeEvent(String type, bool bubbles = false, bool cancelable = false, const std::optional<String>& oldState = std::nullopt, const std::optional<String>& newState = std::nullopt);

    static const String CURRENT_STATE_CHANGE;
    static const String CURRENT_STATE_CHANGING;

    // Null when not given (no state is not the same as the unnamed state "").
    std::optional<String> newState;
    std::optional<String> oldState;

    Ref<Event> clone() override;
};
