/*
 * Builds, copies, prints and registers the timer event, which adds no fields to Event. Its one
 * action forwards to a static Stage call.
 */
#include "kit/events/TimerEvent.h"
#include "kit/display/Stage.h"
#include "runtime/ClassBuilder.h"

TimerEvent::TimerEvent(String t, bool b, bool c) : Event(std::move(t), b, c) {}

void TimerEvent::updateAfterEvent() { Stage::requestUpdateAfterEvent(); }

// With no fields of its own, the three base arguments are all that this class has to pass on.
Ref<Event> TimerEvent::clone() { return make<TimerEvent>(type, bubbles, cancelable); }

String TimerEvent::toString() { return formatToString("TimerEvent", {"type", "bubbles", "cancelable", "eventPhase"}); }

const String TimerEvent::TIMER = "timer", TimerEvent::TIMER_COMPLETE = "timerComplete";

RT_REGISTER_CLASS(TimerEvent, "kit.events.TimerEvent", Event) {
    b.ctor<String, bool, bool>({Dynamic(false), Dynamic(false)});
    RT_METHOD(updateAfterEvent);
    RT_METHOD(clone);
    RT_METHOD(toString);
    b.staticConst("TIMER", &TimerEvent::TIMER);
    b.staticConst("TIMER_COMPLETE", &TimerEvent::TIMER_COMPLETE);
}
