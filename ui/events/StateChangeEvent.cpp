#include "ui/events/StateChangeEvent.h"
#include <cmath>
#include "runtime/ClassBuilder.h"
#include "ui/core/ArgUtil.h"

StateChangeEvent::StateChangeEvent(String type, bool bubbles, bool cancelable, const std::optional<String>& oldState, const std::optional<String>& newState)
    : Event(std::move(type), bubbles, cancelable) {
    this->oldState = oldState;
    this->newState = newState;
}

const String StateChangeEvent::CURRENT_STATE_CHANGE = "currentStateChange";
const String StateChangeEvent::CURRENT_STATE_CHANGING = "currentStateChanging";

Ref<Event> StateChangeEvent::clone() {
    return make<StateChangeEvent>(type, bubbles, cancelable, oldState, newState);
}

RT_REGISTER_CLASS(StateChangeEvent, "org.zavevuzo.kivUI.events.StateChangeEvent", Event) {
    b.info()->setFactory([](const DynArgs& a) {
        return Ref<Object>(new StateChangeEvent(argutil::strOr(a, 0), argutil::boolOr(a, 1, false), argutil::boolOr(a, 2, false), fromDynamic<std::optional<String>>(argutil::at(a, 3)), fromDynamic<std::optional<String>>(argutil::at(a, 4))));
    });
    b.field("newState", &StateChangeEvent::newState);
    b.field("oldState", &StateChangeEvent::oldState);
    b.method("clone", &StateChangeEvent::clone);
    b.staticConst("CURRENT_STATE_CHANGE", &StateChangeEvent::CURRENT_STATE_CHANGE);
    b.staticConst("CURRENT_STATE_CHANGING", &StateChangeEvent::CURRENT_STATE_CHANGING);
}
