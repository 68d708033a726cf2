#pragma once
// A closable view closed; carries what closed it.
#include "kit/events/Event.h"

class CloseEvent : public Event {
    RT_CLASS(CloseEvent)
public:
    explicit CloseEvent(String type, bool bubbles = false, bool cancelable = false, const Dynamic& detail = Dynamic(-1));

    static const String CLOSE;

    Dynamic detail;

    Ref<Event> clone() override;
};
