#pragma once
// An exception that no handler caught, reported on the stage: "uncaughtError".
#include "kit/events/ErrorEvent.h"

class UncaughtErrorEvent : public ErrorEvent {
    RT_CLASS(UncaughtErrorEvent)
public:
    explicit UncaughtErrorEvent(String type = "uncaughtError", bool bubbles = true, bool cancelable = true,
                                Dynamic error = Dynamic());
    Dynamic get_error() const { return _error; }
    Ref<Event> clone() override;
    String toString() override;
    static const String UNCAUGHT_ERROR;

private:
    Dynamic _error;
};
