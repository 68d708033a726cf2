/*
 * Declares the tree event, whose opening flag is set apart from the constructor.
 */
#pragma once
// Open, close and right-click notices of tree items.
#include "kit/events/Event.h"

class TreeEvent : public Event {
    RT_CLASS(TreeEvent)
public:
    explicit TreeEvent(String type, bool bubbles = false, bool cancelable = true, int itemIndex = -1, const Dynamic& item = Dynamic(), Ref<Object> itemRenderer = nullptr);

    static const String ITEM_CLOSE;
    static const String ITEM_OPEN;
    static const String ITEM_OPENING;
    static const String ITEM_RINGHTCLICK;

    Dynamic item;
    Ref<Object> itemRenderer;
    // The constructor overwrites this 0; an index not given ends up as -1.
    int itemIndex = 0;
    bool opening = false;

    Ref<Event> clone() override;
};
