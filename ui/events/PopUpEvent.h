#pragma once
// A pop-up was added, removed or brought to the front.
#include "kit/events/Event.h"

class PopUpEvent : public Event {
    RT_CLASS(PopUpEvent)
public:
    explicit PopUpEvent(String type, bool bubbles = false, bool cancelable = false, Ref<Object> popUp = nullptr, bool modal = false);

    static const String ADD_POPUP;
    static const String REMOVE_POPUP;
    static const String BRING_TO_FRONT;

    Ref<Object> popUp;
    bool modal = false;
};
