/*
 * Reports the stages of a thumb drag by type string alone, with no data beyond the base event's,
 * and registers the event with the runtime.
 */
#include "ui/events/TrackBaseEvent.h"
#include <cmath>
#include "runtime/ClassBuilder.h"

TrackBaseEvent::TrackBaseEvent(String type, bool bubbles, bool cancelable)
    : Event(std::move(type), bubbles, cancelable) {
}

const String TrackBaseEvent::THUMB_DRAG = "thumbDrag";
const String TrackBaseEvent::THUMB_PRESS = "thumbPress";
const String TrackBaseEvent::THUMB_RELEASE = "thumbRelease";

Ref<Event> TrackBaseEvent::clone() {
    // Needed although there are no fields to copy: it keeps the copy a TrackBaseEvent instead of a
    // plain event.
    return make<TrackBaseEvent>(type, bubbles, cancelable);
}

RT_REGISTER_CLASS(TrackBaseEvent, "org.zavevuzo.kivUI.events.TrackBaseEvent", Event) {
    b.ctor<String, bool, bool>({Dynamic(false), Dynamic(false)}, CtorNulls::TakeDefault);
    RT_METHOD(clone);
    b.staticConst("THUMB_DRAG", &TrackBaseEvent::THUMB_DRAG);
    b.staticConst("THUMB_PRESS", &TrackBaseEvent::THUMB_PRESS);
    b.staticConst("THUMB_RELEASE", &TrackBaseEvent::THUMB_RELEASE);
}
