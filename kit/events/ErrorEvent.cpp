/*
 * Adds an error number to a text event, carries it through copies and the text form, and registers
 * the class for reflection.
 */
#include "kit/events/ErrorEvent.h"
#include "runtime/ClassBuilder.h"

ErrorEvent::ErrorEvent(String t, bool b, bool c, String tx, int id)
    : TextEvent(std::move(t), b, c, std::move(tx)), _errorID(id) {}

Ref<Event> ErrorEvent::clone() { return make<ErrorEvent>(type, bubbles, cancelable, text, _errorID); }

String ErrorEvent::toString() {
    // errorID is read by its registered name, so this list and the registration below must agree.
    return formatToString("ErrorEvent", {"type", "bubbles", "cancelable", "eventPhase", "text", "errorID"});
}

const String ErrorEvent::ERROR = "error";

RT_REGISTER_CLASS(ErrorEvent, "kit.events.ErrorEvent", TextEvent) {
    b.ctor<String, bool, bool, String, int>({Dynamic(false), Dynamic(false), Dynamic(""), Dynamic(0)});
    RT_PROP_ONLY_READONLY(errorID);
    RT_METHOD(clone);
    RT_METHOD(toString);
    b.staticConst("ERROR", &ErrorEvent::ERROR);
}
