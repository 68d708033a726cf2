#include "ui/events/CloseEvent.h"
#include <cmath>
#include "runtime/ClassBuilder.h"

CloseEvent::CloseEvent(String type, bool bubbles, bool cancelable, const Dynamic& detail)
    : Event(std::move(type), bubbles, cancelable) {
    this->detail = detail.isNull() ? Dynamic(-1) : detail;
}

const String CloseEvent::CLOSE = "close";

Ref<Event> CloseEvent::clone() {
    return make<CloseEvent>(type, bubbles, cancelable, detail);
}

RT_REGISTER_CLASS(CloseEvent, "org.zavevuzo.kivUI.events.CloseEvent", Event) {
    b.ctor<String, bool, bool, Dynamic>({Dynamic(false), Dynamic(false), Dynamic()}, CtorNulls::TakeDefault);
    b.field("detail", &CloseEvent::detail);
    b.method("clone", &CloseEvent::clone);
    b.staticConst("CLOSE", &CloseEvent::CLOSE);
}
