/*
 * Defines an event that carries nothing beyond its type, and registers the class with its two type
 * names for use by name.
 */
#include "moduleloader/ConfigLoaderEvent.h"
#include "runtime/ClassBuilder.h"

// The type text is moved into the base event; nothing else is stored.
ConfigLoaderEvent::ConfigLoaderEvent(String type, const Dynamic&) : Event(std::move(type)) {}

const String ConfigLoaderEvent::CONFIG_LOAD_COMPLETE = "configLoadComplete";
const String ConfigLoaderEvent::CONFIG_LOAD_ERROR = "configLoadError";

RT_REGISTER_CLASS(ConfigLoaderEvent, "com.quenby.lumivo.moduleloader.ConfigLoaderEvent", Event) {
    b.ctor<String, Dynamic>({Dynamic(), Dynamic()}, CtorNulls::TakeDefault);
    b.staticConst("CONFIG_LOAD_COMPLETE", &ConfigLoaderEvent::CONFIG_LOAD_COMPLETE);
    b.staticConst("CONFIG_LOAD_ERROR", &ConfigLoaderEvent::CONFIG_LOAD_ERROR);
}
