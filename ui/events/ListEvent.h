#pragma once
// Item notices of lists: roll over, roll out and click of an item, with its renderer.
#include "kit/events/MouseEvent.h"

class ListEvent : public MouseEvent {
    RT_CLASS(ListEvent)
public:
    // Unlike the kit's mouse event, a list event does not bubble unless asked to.
    ListEvent(String type, bool bubbles, bool cancelable, double localX, double localY,
              const Ref<InteractiveObject>& relatedObject = nullptr, bool ctrlKey = false, bool altKey = false,
              bool shiftKey = false, bool buttonDown = false, int delta = 0, int itemIndex = -1,
              const Dynamic& item = Dynamic(), Ref<Object> itemRenderer = nullptr);

    static const String ITEM_ROLL_OUT, ITEM_ROLL_OVER, ITEM_CLICK;

    Dynamic item;
    Ref<Object> itemRenderer;
    int itemIndex = -1;

    Ref<Event> clone() override;
};
