#pragma once
// The failure of one plugin: the kit's error event (text, errorID) with the plugin's name.
// Never bubbles.
#include <optional>
#include "kit/events/ErrorEvent.h"

class ModuleLoaderErrorEvent : public ErrorEvent {
    RT_CLASS(ModuleLoaderErrorEvent)
public:
    explicit ModuleLoaderErrorEvent(String type = "", std::optional<String> name = std::nullopt, String text = "",
                                    int errorID = 0);

    static const String MODULE_LOADER_ERROR;

    std::optional<String> name;

    Ref<Event> clone() override;
};
