#pragma once
// A visual element was added to or removed from a container.
#include "kit/events/Event.h"

class ElementExistenceEvent : public Event {
    RT_CLASS(ElementExistenceEvent)
public:
    explicit ElementExistenceEvent(String type, bool bubbles = false, bool cancelable = false, Ref<Object> element = nullptr, int index = -1);

    static const String ELEMENT_ADD;
    static const String ELEMENT_REMOVE;

    int index = 0;
    Ref<Object> element;

    Ref<Event> clone() override;
};
