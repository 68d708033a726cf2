#pragma once
// Reading an archive failed; carries what went wrong ("EOF" for input that ended early).
#include "kit/events/Event.h"

class FZipErrorEvent : public Event {
    RT_CLASS(FZipErrorEvent)
public:
    static const String PARSE_ERROR;  // "parseError"

    explicit FZipErrorEvent(String type = "", String text = "", bool bubbles = false, bool cancelable = false);

    String text;

    Ref<Event> clone() override;
};
