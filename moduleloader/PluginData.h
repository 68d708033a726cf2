#pragma once
// One plugin definition of the configuration: name (also its folder on the server), version
// folder and ordering priority.
#include <optional>
#include "runtime/Dynamic.h"

class PluginData : public Object {
    RT_CLASS(PluginData)
public:
    std::optional<String> pluginName;
    std::optional<String> version;
    // Ascending order of starting; 0 is not started on its own; NaN for a text that is not a number.
    double priority = 0;
};
