#include "ui/events/IndexChangeEvent.h"
#include <cmath>
#include "runtime/ClassBuilder.h"
#include "ui/core/ArgUtil.h"

IndexChangeEvent::IndexChangeEvent(String type, bool bubbles, bool cancelable, int oldIndex, int newIndex)
    : Event(std::move(type), bubbles, cancelable) {
    this->oldIndex = oldIndex;
    this->newIndex = newIndex;
}

const String IndexChangeEvent::CHANGE = "change";
const String IndexChangeEvent::CHANGING = "changing";

Ref<Event> IndexChangeEvent::clone() {
    return make<IndexChangeEvent>(type, bubbles, cancelable, oldIndex, newIndex);
}

RT_REGISTER_CLASS(IndexChangeEvent, "org.zavevuzo.kivUI.events.IndexChangeEvent", Event) {
    b.info()->setFactory([](const DynArgs& a) {
        return Ref<Object>(new IndexChangeEvent(argutil::strOr(a, 0), argutil::boolOr(a, 1, false), argutil::boolOr(a, 2, false), argutil::intOr(a, 3, -1), argutil::intOr(a, 4, -1)));
    });
    b.field("newIndex", &IndexChangeEvent::newIndex);
    b.field("oldIndex", &IndexChangeEvent::oldIndex);
    b.method("clone", &IndexChangeEvent::clone);
    b.staticConst("CHANGE", &IndexChangeEvent::CHANGE);
    b.staticConst("CHANGING", &IndexChangeEvent::CHANGING);
}
