#include "ui/events/ResizeEvent.h"
#include <cmath>
#include "runtime/ClassBuilder.h"
#include "ui/core/ArgUtil.h"

ResizeEvent::ResizeEvent(String type, double oldWidth, double oldHeight, bool bubbles, bool cancelable)
    : Event(std::move(type), bubbles, cancelable) {
    this->oldWidth = oldWidth;
    this->oldHeight = oldHeight;
}

const String ResizeEvent::RESIZE = "resize";

Ref<Event> ResizeEvent::clone() {
    return make<ResizeEvent>(type, oldWidth, oldHeight, bubbles, cancelable);
}

RT_REGISTER_CLASS(ResizeEvent, "org.zavevuzo.kivUI.events.ResizeEvent", Event) {
    b.info()->setFactory([](const DynArgs& a) {
        return Ref<Object>(new ResizeEvent(argutil::strOr(a, 0), argutil::numOr(a, 1, NAN), argutil::numOr(a, 2, NAN), argutil::boolOr(a, 3, false), argutil::boolOr(a, 4, false)));
    });
    b.field("oldHeight", &ResizeEvent::oldHeight);
    b.field("oldWidth", &ResizeEvent::oldWidth);
    b.method("clone", &ResizeEvent::clone);
    b.staticConst("RESIZE", &ResizeEvent::RESIZE);
}
