/*
 * Reports one element and its index in a container. Both are fixed at construction and may be
 * absent, as null and -1.
 */
#include "ui/events/ElementExistenceEvent.h"
#include <cmath>
#include "runtime/ClassBuilder.h"

ElementExistenceEvent::ElementExistenceEvent(String type, bool bubbles, bool cancelable, Ref<Object> element, int index)
    : Event(std::move(type), bubbles, cancelable) {
    // The parameters hide the members of the same name, hence this->. The index always replaces
    // the 0 of the declaration, so an omitted one reads -1.
    this->element = element;
    this->index = index;
}

const String ElementExistenceEvent::ELEMENT_ADD = "elementAdd";
const String ElementExistenceEvent::ELEMENT_REMOVE = "elementRemove";

Ref<Event> ElementExistenceEvent::clone() {
    // The clone refers to the same element object.
    return make<ElementExistenceEvent>(type, bubbles, cancelable, element, index);
}

RT_REGISTER_CLASS(ElementExistenceEvent, "org.zavevuzo.kivUI.events.ElementExistenceEvent", Event) {
    b.ctor<String, bool, bool, Ref<Object>, int>({Dynamic(false), Dynamic(false), Dynamic(), Dynamic(-1)}, CtorNulls::TakeDefault);
    RT_FIELD(index);
    RT_FIELD(element);
    RT_METHOD(clone);
    b.staticConst("ELEMENT_ADD", &ElementExistenceEvent::ELEMENT_ADD);
    b.staticConst("ELEMENT_REMOVE", &ElementExistenceEvent::ELEMENT_REMOVE);
}
