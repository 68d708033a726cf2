/*
 * Carries one loosely typed detail about a closing, with -1 standing for none given.
 */
#include "ui/events/CloseEvent.h"
#include <cmath>
#include "runtime/ClassBuilder.h"

CloseEvent::CloseEvent(String type, bool bubbles, bool cancelable, const Dynamic& detail)
    : Event(std::move(type), bubbles, cancelable) {
    // Null becomes -1 here, which also covers the null default of the registered constructor. A
    // null stored in the field later is not replaced until clone passes it through here.
    this->detail = detail.isNull() ? Dynamic(-1) : detail;
}

const String CloseEvent::CLOSE = "close";

Ref<Event> CloseEvent::clone() {
    return make<CloseEvent>(type, bubbles, cancelable, detail);
}

RT_REGISTER_CLASS(CloseEvent, "org.zavevuzo.kivUI.events.CloseEvent", Event) {
    b.ctor<String, bool, bool, Dynamic>({Dynamic(false), Dynamic(false), Dynamic()}, CtorNulls::TakeDefault);
    RT_FIELD(detail);
    RT_METHOD(clone);
    b.staticConst("CLOSE", &CloseEvent::CLOSE);
}
