/*
 * Declares the event for key input, with all of its state in public fields that the constructor
 * fills.
 */
#pragma once
// Key input: character and key codes, key location and modifiers.
#include "kit/events/Event.h"

class KeyboardEvent : public Event {
    RT_CLASS(KeyboardEvent)
public:
    explicit KeyboardEvent(String type = "", bool bubbles = true, bool cancelable = false, int charCode = 0,
                           int keyCode = 0, int keyLocation = 0, bool ctrlKey = false, bool altKey = false,
                           bool shiftKey = false, bool controlKey = false, bool commandKey = false);
    int charCode, keyCode, keyLocation;
    // ctrlKey and controlKey are separate flags with separate constructor parameters; setting one
    // does not set the other.
    bool ctrlKey, altKey, shiftKey, controlKey, commandKey;
    void updateAfterEvent();
    Ref<Event> clone() override;
    String toString() override;
    static const String KEY_DOWN, KEY_UP;
};
