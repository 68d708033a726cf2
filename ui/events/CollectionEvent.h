#pragma once
// A collection changed; carries the kind, the items and their places.
#include <optional>
#include "kit/events/Event.h"
#include "runtime/Containers.h"

class CollectionEvent : public Event {
    RT_CLASS(CollectionEvent)
public:
    explicit CollectionEvent(String type, bool bubbles = false, bool cancelable = false, const std::optional<String>& kind = std::nullopt, int location = -1, int oldLocation = -1, Ref<Array> items = nullptr, Ref<Array> oldItems = nullptr);

    static const String COLLECTION_CHANGE;

    std::optional<String> kind;  // null: no kind given
    Ref<Array> items;
    Ref<Array> oldItems;
    int location = 0;
    int oldLocation = 0;

    Ref<Event> clone() override;
    String toString() override;
};
