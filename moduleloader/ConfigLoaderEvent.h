#pragma once
// Type names for the outcome of loading the plugin configuration. Nothing in the loader
// dispatches them; they are kept for hosts that name them. Never bubbles.
#include "kit/events/Event.h"

class ConfigLoaderEvent : public Event {
    RT_CLASS(ConfigLoaderEvent)
public:
    // The second argument is accepted and ignored.
    explicit ConfigLoaderEvent(String type = "", const Dynamic& ignored = Dynamic());

    static const String CONFIG_LOAD_COMPLETE;
    static const String CONFIG_LOAD_ERROR;
};
