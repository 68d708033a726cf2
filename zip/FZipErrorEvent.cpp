/*
 * Builds the event that reports a failed archive read, and registers it for access by name. A
 * clone is a new object with the same type, text and flags.
 */
#include "zip/FZipErrorEvent.h"
#include "runtime/ClassBuilder.h"

const String FZipErrorEvent::PARSE_ERROR = "parseError";

FZipErrorEvent::FZipErrorEvent(String type, String t, bool bubbles, bool cancelable)
    : Event(std::move(type), bubbles, cancelable), text(std::move(t)) {}

Ref<Event> FZipErrorEvent::clone() { return make<FZipErrorEvent>(type, text, bubbles, cancelable); }

RT_REGISTER_CLASS(FZipErrorEvent, "nosk.fzip.FZipErrorEvent", Event) {
    // Three defaults for four parameters: by name, the type must be given.
    b.ctor<String, String, bool, bool>({Dynamic(""), Dynamic(false), Dynamic(false)});
    RT_FIELD(text);
    RT_METHOD(clone);
    b.staticConst("PARSE_ERROR", &FZipErrorEvent::PARSE_ERROR);
}
