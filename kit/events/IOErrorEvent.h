/*
 * Declares an ErrorEvent subclass that adds no data, only its own type name, copy and printout.
 */
#pragma once
// A failed read or transfer: "ioError".
#include "kit/events/ErrorEvent.h"

class IOErrorEvent : public ErrorEvent {
    RT_CLASS(IOErrorEvent)
public:
    explicit IOErrorEvent(String type = "", bool bubbles = false, bool cancelable = false, String text = "", int id = 0);
    Ref<Event> clone() override;
    String toString() override;
    static const String IO_ERROR;
};
