#pragma once
// Transfer progress: bytes loaded so far and the total when known.
#include "kit/events/Event.h"

class ProgressEvent : public Event {
    RT_CLASS(ProgressEvent)
public:
    explicit ProgressEvent(String type = "", bool bubbles = false, bool cancelable = false, double bytesLoaded = 0,
                           double bytesTotal = 0);
    double bytesLoaded, bytesTotal;
    Ref<Event> clone() override;
    String toString() override;
    static const String PROGRESS, SOCKET_DATA;
};
