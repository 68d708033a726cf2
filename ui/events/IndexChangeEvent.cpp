/*
 * Carries the index before and after a selection change, with -1 for one not given.
 */
#include "ui/events/IndexChangeEvent.h"
#include <cmath>
#include "runtime/ClassBuilder.h"

// The old index comes first here, while the fields are declared the other way round; both are int,
// so swapped arguments would compile unnoticed.
IndexChangeEvent::IndexChangeEvent(String type, bool bubbles, bool cancelable, int oldIndex, int newIndex)
    : Event(std::move(type), bubbles, cancelable) {
    this->oldIndex = oldIndex;
    this->newIndex = newIndex;
}

const String IndexChangeEvent::CHANGE = "change";
// Events are not cancelable by default, so the dispatcher has to ask for it if listeners may
// refuse the change.
const String IndexChangeEvent::CHANGING = "changing";

Ref<Event> IndexChangeEvent::clone() {
    return make<IndexChangeEvent>(type, bubbles, cancelable, oldIndex, newIndex);
}

RT_REGISTER_CLASS(IndexChangeEvent, "org.zavevuzo.kivUI.events.IndexChangeEvent", Event) {
    b.ctor<String, bool, bool, int, int>({Dynamic(false), Dynamic(false), Dynamic(-1), Dynamic(-1)}, CtorNulls::TakeDefault);
    RT_FIELD(newIndex);
    RT_FIELD(oldIndex);
    RT_METHOD(clone);
    b.staticConst("CHANGE", &IndexChangeEvent::CHANGE);
    b.staticConst("CHANGING", &IndexChangeEvent::CHANGING);
}
