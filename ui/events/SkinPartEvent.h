#pragma once
// A skin part was attached to or detached from its host.
#include <optional>
#include "kit/events/Event.h"

class SkinPartEvent : public Event {
    RT_CLASS(SkinPartEvent)
public:
    explicit SkinPartEvent(String type, bool bubbles = false, bool cancelable = false, const std::optional<String>& partName = std::nullopt, Ref<Object> instance = nullptr);

    static const String PART_ADDED;
    static const String PART_REMOVED;

    Ref<Object> instance;
    std::optional<String> partName;  // null: no name given

    Ref<Event> clone() override;
};
