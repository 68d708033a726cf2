/*
 * Carries the names of the state being left and the state being entered, with one type string for
 * the coming change and one for the finished change.
 */
#include "ui/events/StateChangeEvent.h"
#include <cmath>
#include "runtime/ClassBuilder.h"

StateChangeEvent::StateChangeEvent(String type, bool bubbles, bool cancelable, const std::optional<String>& oldState, const std::optional<String>& newState)
    : Event(std::move(type), bubbles, cancelable) {
    this->oldState = oldState;
    this->newState = newState;
}

const String StateChangeEvent::CURRENT_STATE_CHANGE = "currentStateChange";
const String StateChangeEvent::CURRENT_STATE_CHANGING = "currentStateChanging";

Ref<Event> StateChangeEvent::clone() {
    // The optionals are passed on as they are, so a missing state and the unnamed state "" stay
    // distinct in the copy.
    return make<StateChangeEvent>(type, bubbles, cancelable, oldState, newState);
}

RT_REGISTER_CLASS(StateChangeEvent, "org.zavevuzo.kivUI.events.StateChangeEvent", Event) {
    b.ctor<String, bool, bool, std::optional<String>, std::optional<String>>({Dynamic(false), Dynamic(false), Dynamic(), Dynamic()}, CtorNulls::TakeDefault);
    RT_FIELD(newState);
    RT_FIELD(oldState);
    RT_METHOD(clone);
    b.staticConst("CURRENT_STATE_CHANGE", &StateChangeEvent::CURRENT_STATE_CHANGE);
    b.staticConst("CURRENT_STATE_CHANGING", &StateChangeEvent::CURRENT_STATE_CHANGING);
}
