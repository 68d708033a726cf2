/*
 * Builds, copies, prints and registers an error event that differs from its ErrorEvent base in
 * type, constant and printout, not in data.
 */
#include "kit/events/SecurityErrorEvent.h"
#include "runtime/ClassBuilder.h"

SecurityErrorEvent::SecurityErrorEvent(String t, bool b, bool c, String tx, int id) : ErrorEvent(std::move(t), b, c, std::move(tx), id) {}

// Constructs this class rather than the base, so a copied event keeps its type; text and _errorID
// are inherited members.
Ref<Event> SecurityErrorEvent::clone() { return make<SecurityErrorEvent>(type, bubbles, cancelable, text, _errorID); }

String SecurityErrorEvent::toString() {
    return formatToString("SecurityErrorEvent", {"type", "bubbles", "cancelable", "eventPhase", "text", "errorID"});
}

const String SecurityErrorEvent::SECURITY_ERROR = "securityError";

RT_REGISTER_CLASS(SecurityErrorEvent, "kit.events.SecurityErrorEvent", ErrorEvent) {
    b.ctor<String, bool, bool, String, int>({Dynamic(false), Dynamic(false), Dynamic(""), Dynamic(0)});
    RT_METHOD(clone);
    RT_METHOD(toString);
    b.staticConst("SECURITY_ERROR", &SecurityErrorEvent::SECURITY_ERROR);
}
