#pragma once
// An error reported as an event: a text and an error number.
#include "kit/events/TextEvent.h"

class ErrorEvent : public TextEvent {
    RT_CLASS(ErrorEvent)
public:
    explicit ErrorEvent(String type = "", bool bubbles = false, bool cancelable = false, String text = "", int id = 0);
    int get_errorID() const { return _errorID; }
    Ref<Event> clone() override;
    String toString() override;
    static const String ERROR;

protected:
    int _errorID;
};
