/*
 * Builds, copies, prints and registers an event whose one extra field is a string, handed from
 * constructor to field and on through clone.
 */
#include "kit/events/TextEvent.h"
#include "runtime/ClassBuilder.h"

TextEvent::TextEvent(String t, bool b, bool c, String tx) : Event(std::move(t), b, c), text(std::move(tx)) {}

Ref<Event> TextEvent::clone() { return make<TextEvent>(type, bubbles, cancelable, text); }

String TextEvent::toString() {
    return formatToString("TextEvent", {"type", "bubbles", "cancelable", "eventPhase", "text"});
}

const String TextEvent::TEXT_INPUT = "textInput", TextEvent::LINK = "link";

RT_REGISTER_CLASS(TextEvent, "kit.events.TextEvent", Event) {
    // Three defaults for four parameters, so type has none; text defaults to an empty string.
    b.ctor<String, bool, bool, String>({Dynamic(false), Dynamic(false), Dynamic("")});
    RT_FIELD(text);
    RT_METHOD(clone);
    RT_METHOD(toString);
    b.staticConst("TEXT_INPUT", &TextEvent::TEXT_INPUT);
    b.staticConst("LINK", &TextEvent::LINK);
}
