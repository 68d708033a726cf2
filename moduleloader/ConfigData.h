#pragma once
// The parsed plugin configuration: the loading plugin, started before all others, and the
// plugin definitions in document order (the manager sorts them by priority).
#include "moduleloader/PluginData.h"
#include "runtime/Containers.h"

class ConfigData : public Object {
    RT_CLASS(ConfigData)
public:
    ConfigData();

    Ref<PluginData> loadingModule;
    // PluginData items.
    Ref<VectorObject> pluginDefs;

    // The version of the first definition of that name as pluginDefs stands, else the
    // loading plugin's when it has that name (null when its record has none), else "".
    std::optional<String> getPluginVersionByName(const String& name);
};
