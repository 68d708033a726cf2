/*
 * Carries a failed plugin's name beside the text and code that ErrorEvent holds, and registers the
 * class so it can be built and read by name.
 */
#include "moduleloader/ModuleLoaderErrorEvent.h"
#include "runtime/ClassBuilder.h"

ModuleLoaderErrorEvent::ModuleLoaderErrorEvent(String type, std::optional<String> name, String text, int errorID)
    : ErrorEvent(std::move(type), false, false, std::move(text), errorID), name(std::move(name)) {}

const String ModuleLoaderErrorEvent::MODULE_LOADER_ERROR = "moduleLoaderError";

// Passes on all four constructor arguments; a field added to this event must be added here too, or
// copies lose it.
Ref<Event> ModuleLoaderErrorEvent::clone() { return make<ModuleLoaderErrorEvent>(type, name, text, _errorID); }

RT_REGISTER_CLASS(ModuleLoaderErrorEvent, "com.quenby.lumivo.moduleloader.ModuleLoaderErrorEvent", ErrorEvent) {
    // An omitted or null text is "" and an omitted or null code 0.
    b.ctor<String, std::optional<String>, String, int>({Dynamic(), Dynamic(""), Dynamic(0)}, CtorNulls::TakeDefault);
    RT_FIELD(name);
    RT_METHOD(clone);
    b.staticConst("MODULE_LOADER_ERROR", &ModuleLoaderErrorEvent::MODULE_LOADER_ERROR);
}
