#pragma once
// The plain event of the component life cycle and of simple control notices. It adds
// nothing to the kit's event: cloning one gives a plain kit event.
#include "kit/events/Event.h"

class UIEvent : public Event {
    RT_CLASS(UIEvent)
public:
    explicit UIEvent(String type, bool bubbles = false, bool cancelable = false);

    static const String INITIALIZE, CREATION_COMPLETE, UPDATE_COMPLETE, BUTTON_DOWN, CHANGE_END, CHANGE_START,
        CHANGING, VALUE_COMMIT, SKIN_CHANGED, OPEN, CLOSE, PLAY_COMPLETE;
};
