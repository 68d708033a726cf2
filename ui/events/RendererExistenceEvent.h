#pragma once
// An item renderer was added to or removed from a data group.
#include "kit/events/Event.h"

class RendererExistenceEvent : public Event {
    RT_CLASS(RendererExistenceEvent)
public:
    explicit RendererExistenceEvent(String type, bool bubbles = false, bool cancelable = false, Ref<Object> renderer = nullptr, int index = -1, const Dynamic& data = Dynamic());

    static const String RENDERER_ADD;
    static const String RENDERER_REMOVE;

    Dynamic data;
    int index = 0;
    Ref<Object> renderer;

    Ref<Event> clone() override;
};
