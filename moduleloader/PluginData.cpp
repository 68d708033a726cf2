/*
 * Registers the plugin record's fields with the runtime's class system.
 */
#include "moduleloader/PluginData.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_CLASS(PluginData, "com.quenby.lumivo.moduleloader.PluginData", Object) {
    RT_FIELD(pluginName);
    RT_FIELD(version);
    RT_FIELD(priority);
}
