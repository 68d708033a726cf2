/*
 * Builds an empty plugin list and answers version lookups by scanning it from the front, with the
 * loading plugin's record as the fallback.
 */
#include "moduleloader/ConfigData.h"
#include "runtime/ClassBuilder.h"

ConfigData::ConfigData() : pluginDefs(make<VectorObject>()) {}

std::optional<String> ConfigData::getPluginVersionByName(const String& name) {
    for (const Dynamic& item : pluginDefs->items) {
        // An item of another type gives null here and is passed over.
        PluginData* def = item.as<PluginData>();
        // A match without a version ends the search too, with null.
        if (def && def->pluginName == name) return def->version;
    }
    if (loadingModule && loadingModule->pluginName == name) return loadingModule->version;
    return String();
}

RT_REGISTER_CLASS(ConfigData, "com.quenby.lumivo.moduleloader.ConfigData", Object) {
    RT_FIELD(loadingModule);
    RT_FIELD(pluginDefs);
    RT_METHOD(getPluginVersionByName);
}
