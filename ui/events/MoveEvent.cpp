/*
 * Carries the position an object had before it moved.
 */
#include "ui/events/MoveEvent.h"
#include <cmath>
#include "runtime/ClassBuilder.h"

// The coordinates come before the two flags, unlike in the other events. Bool and double convert
// to each other silently, so arguments in the wrong order would still compile.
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
    b.ctor<String, double, double, bool, bool>({Dynamic(NAN), Dynamic(NAN), Dynamic(false), Dynamic(false)}, CtorNulls::TakeDefault);
    RT_FIELD(oldX);
    RT_FIELD(oldY);
    RT_METHOD(clone);
    b.staticConst("MOVE", &MoveEvent::MOVE);
}
