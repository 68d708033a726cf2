/*
 * Builds, copies, prints and registers an event that carries two byte counts, which clone passes
 * on unchanged.
 */
#include "kit/events/ProgressEvent.h"
#include "runtime/ClassBuilder.h"

// The counts are doubles, which hold whole numbers exactly up to 2^53, far beyond a 32-bit int.
// Nothing here checks that loaded stays within total.
ProgressEvent::ProgressEvent(String t, bool b, bool c, double loaded, double total)
    : Event(std::move(t), b, c), bytesLoaded(loaded), bytesTotal(total) {}

Ref<Event> ProgressEvent::clone() { return make<ProgressEvent>(type, bubbles, cancelable, bytesLoaded, bytesTotal); }

String ProgressEvent::toString() {
    return formatToString("ProgressEvent", {"type", "bubbles", "cancelable", "eventPhase", "bytesLoaded", "bytesTotal"});
}

const String ProgressEvent::PROGRESS = "progress", ProgressEvent::SOCKET_DATA = "socketData";

RT_REGISTER_CLASS(ProgressEvent, "kit.events.ProgressEvent", Event) {
    b.ctor<String, bool, bool, double, double>({Dynamic(false), Dynamic(false), Dynamic(0), Dynamic(0)});
    RT_FIELD(bytesLoaded);
    RT_FIELD(bytesTotal);
    RT_METHOD(clone);
    RT_METHOD(toString);
    b.staticConst("PROGRESS", &ProgressEvent::PROGRESS);
    b.staticConst("SOCKET_DATA", &ProgressEvent::SOCKET_DATA);
}
