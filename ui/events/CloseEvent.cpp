#include "ui/events/CloseEvent.h"
#include <cmath>
#include "runtime/ClassBuilder.h"
#include "ui/core/ArgUtil.h"

CloseEvent::CloseEvent(String type, bool bubbles, bool cancelable, const Dynamic& detail)
    : Event(std::move(type), bubbles, cancelable) {
    this->detail = detail.isNull() ? Dynamic(-1) : detail;
}

const String CloseEvent::CLOSE = "close";

Ref<Event> CloseEvent::clone() {
    return make<CloseEvent>(type, bubbles, cancelable, detail);
}

RT_REGISTER_CLASS(CloseEvent, "org.zavevuzo.kivUI.events.CloseEvent", Event) {
    b.info()->setFactory([](const DynArgs& a) {
        return Ref<Object>(new CloseEvent(argutil::strOr(a, 0), argutil::boolOr(a, 1, false), argutil::boolOr(a, 2, false), argutil::at(a, 3)));
    });
    b.field("detail", &CloseEvent::detail);
    b.method("clone", &CloseEvent::clone);
    b.staticConst("CLOSE", &CloseEvent::CLOSE);
}
