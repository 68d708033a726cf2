/*
 * Carries one property change, with its old and new value, from a source object to listeners. Code
 * can fill in every argument through the constructor or use createUpdateEvent for the common case;
 * the registration offers both to the runtime.
 */
#include "ui/events/PropertyChangeEvent.h"
#include <cmath>
#include "runtime/ClassBuilder.h"

PropertyChangeEvent::PropertyChangeEvent(String type, bool bubbles, bool cancelable, const std::optional<String>& kind, const Dynamic& property, const Dynamic& oldValue, const Dynamic& newValue, Ref<Object> source)
    : Event(std::move(type), bubbles, cancelable) {
    this->kind = kind;
    this->property = property;
    this->oldValue = oldValue;
    this->newValue = newValue;
    this->source = source;
}

const String PropertyChangeEvent::PROPERTY_CHANGE = "propertyChange";

Ref<Event> PropertyChangeEvent::clone() {
    // Passes every field back through the constructor, so a field added later must be added here
    // too or copies lose it.
    return make<PropertyChangeEvent>(type, bubbles, cancelable, kind, property, oldValue, newValue, source);
}

Ref<PropertyChangeEvent> PropertyChangeEvent::createUpdateEvent(const Ref<Object>& source, const Dynamic& property,
                                                              const Dynamic& oldValue, const Dynamic& newValue) {
    // The source comes first in this method's parameters but last in the constructor's, so the
    // order changes here.
    return make<PropertyChangeEvent>(PROPERTY_CHANGE, false, false, "update", property, oldValue, newValue, source);
}

RT_REGISTER_CLASS(PropertyChangeEvent, "org.zavevuzo.kivUI.events.PropertyChangeEvent", Event) {
    // Seven defaults for eight parameters: only type must be given.
    b.ctor<String, bool, bool, std::optional<String>, Dynamic, Dynamic, Dynamic, Ref<Object>>({Dynamic(false), Dynamic(false), Dynamic(), Dynamic(), Dynamic(), Dynamic(), Dynamic()}, CtorNulls::TakeDefault);
    RT_FIELD(kind);
    RT_FIELD(newValue);
    RT_FIELD(oldValue);
    RT_FIELD(property);
    RT_FIELD(source);
    RT_METHOD(clone);
    b.staticConst("PROPERTY_CHANGE", &PropertyChangeEvent::PROPERTY_CHANGE);
    b.staticMethod("createUpdateEvent", &PropertyChangeEvent::createUpdateEvent);
}
