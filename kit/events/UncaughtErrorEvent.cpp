/*
 * Builds, copies, prints and registers an event that wraps the uncaught value in a Dynamic, so it
 * need not be an error object.
 */
#include "kit/events/UncaughtErrorEvent.h"
#include "runtime/ClassBuilder.h"

UncaughtErrorEvent::UncaughtErrorEvent(String t, bool b, bool c, Dynamic e)
    : ErrorEvent(std::move(t), b, c), _error(std::move(e)) {}

Ref<Event> UncaughtErrorEvent::clone() { return make<UncaughtErrorEvent>(type, bubbles, cancelable, _error); }

String UncaughtErrorEvent::toString() {
    return formatToString("UncaughtErrorEvent", {"type", "bubbles", "cancelable", "eventPhase", "error"});
}

const String UncaughtErrorEvent::UNCAUGHT_ERROR = "uncaughtError";

RT_REGISTER_CLASS(UncaughtErrorEvent, "kit.events.UncaughtErrorEvent", ErrorEvent) {
    // Here type has a default too, so all four parameters may be omitted. The literal must stay
    // equal to UNCAUGHT_ERROR.
    b.ctor<String, bool, bool, Dynamic>({Dynamic("uncaughtError"), Dynamic(true), Dynamic(true), Dynamic()});
    RT_PROP_ONLY_READONLY(error);
    RT_METHOD(clone);
    RT_METHOD(toString);
    b.staticConst("UNCAUGHT_ERROR", &UncaughtErrorEvent::UNCAUGHT_ERROR);
}
