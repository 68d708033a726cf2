#pragma once
// A property of a source object changed.
#include <optional>
#include "kit/events/Event.h"

class PropertyChangeEvent : public Event {
    RT_CLASS(PropertyChangeEvent)
public:
    explicit PropertyChangeEvent(String type, bool bubbles = false, bool cancelable = false, const std::optional<String>& kind = std::nullopt, const Dynamic& property = Dynamic(), const Dynamic& oldValue = Dynamic(), const Dynamic& newValue = Dynamic(), Ref<Object> source = nullptr);

    static const String PROPERTY_CHANGE;

    std::optional<String> kind;  // null: no kind given
    Dynamic newValue;
    Dynamic oldValue;
    Dynamic property;
    Ref<Object> source;

    Ref<Event> clone() override;

    // A not bubbling, not cancelable "propertyChange" of kind "update"; source first.
    static Ref<PropertyChangeEvent> createUpdateEvent(const Ref<Object>& source, const Dynamic& property,
                                                      const Dynamic& oldValue, const Dynamic& newValue);
};
