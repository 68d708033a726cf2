#pragma once
// Thumb press, drag and release of tracks and scroll bars.
#include "kit/events/Event.h"

class TrackBaseEvent : public Event {
    RT_CLASS(TrackBaseEvent)
public:
    explicit TrackBaseEvent(String type, bool bubbles = false, bool cancelable = false);

    static const String THUMB_DRAG;
    static const String THUMB_PRESS;
    static const String THUMB_RELEASE;

    Ref<Event> clone() override;
};
