#pragma once
// A movie clip has played to its end.
#include "kit/events/Event.h"

class MovieClipPlayEvent : public Event {
    RT_CLASS(MovieClipPlayEvent)
public:
    static const String PLAY_COMPLETE;  // "playComplete"
    explicit MovieClipPlayEvent(String type = "", bool bubbles = false, bool cancelable = false);
};
