/*
 * Declares an event that adds two flags to Event and overrides clone and toString so that copies
 * and printouts include them.
 */
#pragma once
// "fullScreen": the window entered or left full-screen mode.
#include "kit/events/Event.h"

class FullScreenEvent : public Event {
    RT_CLASS(FullScreenEvent)
public:
    explicit FullScreenEvent(String type = "", bool bubbles = false, bool cancelable = false, bool fullScreen = false,
                             bool interactive = false);
    bool fullScreen, interactive;
    Ref<Event> clone() override;
    String toString() override;
    static const String FULL_SCREEN;
};
