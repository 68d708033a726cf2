#include "ui/events/PropertyChangeEvent.h"
#include <cmath>
#include "runtime/ClassBuilder.h"
#include "ui/core/ArgUtil.h"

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
    return make<PropertyChangeEvent>(type, bubbles, cancelable, kind, property, oldValue, newValue, source);
}

Ref<PropertyChangeEvent> PropertyChangeEvent::createUpdateEvent(const Ref<Object>& source, const Dynamic& property,
                                                              const Dynamic& oldValue, const Dynamic& newValue) {
    return make<PropertyChangeEvent>(PROPERTY_CHANGE, false, false, "update", property, oldValue, newValue, source);
}

RT_REGISTER_CLASS(PropertyChangeEvent, "org.zavevuzo.kivUI.events.PropertyChangeEvent", Event) {
    b.info()->setFactory([](const DynArgs& a) {
        return Ref<Object>(new PropertyChangeEvent(argutil::strOr(a, 0), argutil::boolOr(a, 1, false), argutil::boolOr(a, 2, false), fromDynamic<std::optional<String>>(argutil::at(a, 3)), argutil::at(a, 4), argutil::at(a, 5), argutil::at(a, 6), argutil::objOr(a, 7)));
    });
    b.field("kind", &PropertyChangeEvent::kind);
    b.field("newValue", &PropertyChangeEvent::newValue);
    b.field("oldValue", &PropertyChangeEvent::oldValue);
    b.field("property", &PropertyChangeEvent::property);
    b.field("source", &PropertyChangeEvent::source);
    b.method("clone", &PropertyChangeEvent::clone);
    b.staticConst("PROPERTY_CHANGE", &PropertyChangeEvent::PROPERTY_CHANGE);
    b.staticMethod("createUpdateEvent", &PropertyChangeEvent::createUpdateEvent);
}
