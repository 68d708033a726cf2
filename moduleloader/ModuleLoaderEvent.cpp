/*
 * Carries a plugin's name, descriptor and main object to listeners, with one class serving three
 * event types. The registration at the end makes the same fields and type names reachable by name.
 */
#include "moduleloader/ModuleLoaderEvent.h"
#include "runtime/ClassBuilder.h"

ModuleLoaderEvent::ModuleLoaderEvent(String type, std::optional<String> name, Ref<FastXML> propertiesXml,
                                     Dynamic moduleMain)
    : Event(std::move(type)),
      propertiesXml(std::move(propertiesXml)),
      moduleMain(std::move(moduleMain)),
      name(std::move(name)) {}

const String ModuleLoaderEvent::MODULE_LOADER_COMPLETE = "moduleLoaderComplete";
const String ModuleLoaderEvent::MODULE_BATCH_LOADER_COMPLETE = "moduleBatchLoaderComplete";
const String ModuleLoaderEvent::MODULE_INITIALIZE = "moduleInitialize";

// Rebuilds the event through the constructor, so a new field has to be passed here as well or a
// copy loses it.
Ref<Event> ModuleLoaderEvent::clone() { return make<ModuleLoaderEvent>(type, name, propertiesXml, moduleMain); }

RT_REGISTER_CLASS(ModuleLoaderEvent, "com.quenby.lumivo.moduleloader.ModuleLoaderEvent", Event) {
    // Three defaults stand for the last three parameters; type has none and must be given.
    b.ctor<String, std::optional<String>, Ref<FastXML>, Dynamic>({Dynamic(), Dynamic(), Dynamic()},
                                                                 CtorNulls::TakeDefault);
    // Built by hand so that the setter can convert through asRef before storing; the getter wraps
    // the same reference.
    MemberInfo xml;
    xml.kind = MemberInfo::Kind::Field;
    xml.name = "propertiesXml";
    xml.getter = [](Object* o) { return Dynamic(static_cast<ModuleLoaderEvent*>(o)->propertiesXml); };
    xml.setter = [](Object* o, const Dynamic& v) { static_cast<ModuleLoaderEvent*>(o)->propertiesXml = v.asRef<FastXML>(); };
    b.info()->addMember(std::move(xml));
    RT_FIELD(moduleMain);
    RT_FIELD(name);
    RT_METHOD(clone);
    b.staticConst("MODULE_LOADER_COMPLETE", &ModuleLoaderEvent::MODULE_LOADER_COMPLETE);
    b.staticConst("MODULE_BATCH_LOADER_COMPLETE", &ModuleLoaderEvent::MODULE_BATCH_LOADER_COMPLETE);
    b.staticConst("MODULE_INITIALIZE", &ModuleLoaderEvent::MODULE_INITIALIZE);
}
