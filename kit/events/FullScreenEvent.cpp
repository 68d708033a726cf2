/*
 * Builds, copies, prints and registers an event that adds two flags to Event, with clone passing
 * both back through the constructor.
 */
#include "kit/events/FullScreenEvent.h"
#include "runtime/ClassBuilder.h"

FullScreenEvent::FullScreenEvent(String t, bool b, bool c, bool fs, bool inter)
    : Event(std::move(t), b, c), fullScreen(fs), interactive(inter) {}

Ref<Event> FullScreenEvent::clone() { return make<FullScreenEvent>(type, bubbles, cancelable, fullScreen, interactive); }

String FullScreenEvent::toString() {
    return formatToString("FullScreenEvent", {"type", "bubbles", "cancelable", "eventPhase", "fullScreen", "interactive"});
}

const String FullScreenEvent::FULL_SCREEN = "fullScreen";

RT_REGISTER_CLASS(FullScreenEvent, "kit.events.FullScreenEvent", Event) {
    // The four defaults follow type and match the header. All four are bools, so a swapped pair
    // would still compile.
    b.ctor<String, bool, bool, bool, bool>({Dynamic(false), Dynamic(false), Dynamic(false), Dynamic(false)});
    RT_FIELD(fullScreen);
    RT_FIELD(interactive);
    RT_METHOD(clone);
    RT_METHOD(toString);
    b.staticConst("FULL_SCREEN", &FullScreenEvent::FULL_SCREEN);
}
