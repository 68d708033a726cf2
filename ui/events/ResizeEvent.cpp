/*
 * Carries a component's former width and height to resize listeners and registers the event with
 * the runtime.
 */
#include "ui/events/ResizeEvent.h"
#include <cmath>
#include "runtime/ClassBuilder.h"

ResizeEvent::ResizeEvent(String type, double oldWidth, double oldHeight, bool bubbles, bool cancelable)
    : Event(std::move(type), bubbles, cancelable) {
    this->oldWidth = oldWidth;
    this->oldHeight = oldHeight;
}

const String ResizeEvent::RESIZE = "resize";

Ref<Event> ResizeEvent::clone() {
    return make<ResizeEvent>(type, oldWidth, oldHeight, bubbles, cancelable);
}

RT_REGISTER_CLASS(ResizeEvent, "org.zavevuzo.kivUI.events.ResizeEvent", Event) {
    // C++ callers must pass both old sizes; here a missing one defaults to NaN, which differs from
    // a real size of 0.
    b.ctor<String, double, double, bool, bool>({Dynamic(NAN), Dynamic(NAN), Dynamic(false), Dynamic(false)}, CtorNulls::TakeDefault);
    RT_FIELD(oldHeight);
    RT_FIELD(oldWidth);
    RT_METHOD(clone);
    b.staticConst("RESIZE", &ResizeEvent::RESIZE);
}
