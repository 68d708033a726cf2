#include "ui/events/ElementExistenceEvent.h"
#include <cmath>
#include "runtime/ClassBuilder.h"
#include "ui/core/ArgUtil.h"

ElementExistenceEvent::ElementExistenceEvent(String type, bool bubbles, bool cancelable, Ref<Object> element, int index)
    : Event(std::move(type), bubbles, cancelable) {
    this->element = element;
    this->index = index;
}

const String ElementExistenceEvent::ELEMENT_ADD = "elementAdd";
const String ElementExistenceEvent::ELEMENT_REMOVE = "elementRemove";

Ref<Event> ElementExistenceEvent::clone() {
    return make<ElementExistenceEvent>(type, bubbles, cancelable, element, index);
}

RT_REGISTER_CLASS(ElementExistenceEvent, "org.zavevuzo.kivUI.events.ElementExistenceEvent", Event) {
    b.info()->setFactory([](const DynArgs& a) {
        return Ref<Object>(new ElementExistenceEvent(argutil::strOr(a, 0), argutil::boolOr(a, 1, false), argutil::boolOr(a, 2, false), argutil::objOr(a, 3), argutil::intOr(a, 4, -1)));
    });
    b.field("index", &ElementExistenceEvent::index);
    b.field("element", &ElementExistenceEvent::element);
    b.method("clone", &ElementExistenceEvent::clone);
    b.staticConst("ELEMENT_ADD", &ElementExistenceEvent::ELEMENT_ADD);
    b.staticConst("ELEMENT_REMOVE", &ElementExistenceEvent::ELEMENT_REMOVE);
}
