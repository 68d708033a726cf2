#pragma once
// An event that carries a text: "textInput", "link".
#include "kit/events/Event.h"

class TextEvent : public Event {
    RT_CLASS(TextEvent)
public:
    explicit TextEvent(String type = "", bool bubbles = false, bool cancelable = false, String text = "");
    String text;
    Ref<Event> clone() override;
    String toString() override;
    static const String TEXT_INPUT, LINK;
};
