/*
 * Tells listeners which skin part came or went, by name and by object, and registers the event
 * with the runtime.
 */
#include "ui/events/SkinPartEvent.h"
#include <cmath>
#include "runtime/ClassBuilder.h"

SkinPartEvent::SkinPartEvent(String type, bool bubbles, bool cancelable, const std::optional<String>& partName, Ref<Object> instance)
    : Event(std::move(type), bubbles, cancelable) {
    this->partName = partName;
    this->instance = instance;
}

const String SkinPartEvent::PART_ADDED = "partAdded";
const String SkinPartEvent::PART_REMOVED = "partRemoved";

Ref<Event> SkinPartEvent::clone() {
    // The copy refers to the same part object; the part itself is not duplicated.
    return make<SkinPartEvent>(type, bubbles, cancelable, partName, instance);
}

RT_REGISTER_CLASS(SkinPartEvent, "org.zavevuzo.kivUI.events.SkinPartEvent", Event) {
    // The empty Dynamic defaults stand for no name and no instance, as nullopt and nullptr do in
    // the header.
    b.ctor<String, bool, bool, std::optional<String>, Ref<Object>>({Dynamic(false), Dynamic(false), Dynamic(), Dynamic()}, CtorNulls::TakeDefault);
    RT_FIELD(instance);
    RT_FIELD(partName);
    RT_METHOD(clone);
    b.staticConst("PART_ADDED", &SkinPartEvent::PART_ADDED);
    b.staticConst("PART_REMOVED", &SkinPartEvent::PART_REMOVED);
}
