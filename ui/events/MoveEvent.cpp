#include "ui/events/MoveEvent.h"
#include <cmath>
#include "runtime/ClassBuilder.h"
#include "ui/core/ArgUtil.h"

MoveEvent::MoveEvent(String type, double oldX, double oldY, bool bubbles, bool cancelable)
    : Event(std::move(type), bubbles, cancelable) {
    this->oldX = oldX;
    this->oldY = oldY;
}

const String MoveEvent::MOVE = "move";

Ref<Event> MoveEvent::clone() {
    return make<MoveEvent>(type, oldX, oldY, bubbles, cancelable);
}

RT_REGISTER_CLASS(MoveEvent, "org.zavevuzo.kivUI.events.MoveEvent", Event) {
    b.info()->setFactory([](const DynArgs& a) {
        return Ref<Object>(new MoveEvent(argutil::strOr(a, 0), argutil::numOr(a, 1, NAN), argutil::numOr(a, 2, NAN), argutil::boolOr(a, 3, false), argutil::boolOr(a, 4, false)));
    });
    b.field("oldX", &MoveEvent::oldX);
    b.field("oldY", &MoveEvent::oldY);
    b.method("clone", &MoveEvent::clone);
    b.staticConst("MOVE", &MoveEvent::MOVE);
}
