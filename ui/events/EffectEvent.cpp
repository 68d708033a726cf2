/*
 * Carries nothing beyond the event type, which tells the stage an effect has reached. Effect
 * creates these events from the callbacks of its animation.
 */
#include "ui/events/EffectEvent.h"
#include <cmath>
#include "runtime/ClassBuilder.h"

EffectEvent::EffectEvent(String type, bool bubbles, bool cancelable)
    : Event(std::move(type), bubbles, cancelable) {
}

// Effect::stop sends this type right after "effectStop", so it does not by itself mean that the
// effect ran to its end.
const String EffectEvent::EFFECT_END = "effectEnd";
const String EffectEvent::EFFECT_STOP = "effectStop";
const String EffectEvent::EFFECT_START = "effectStart";
const String EffectEvent::EFFECT_REPEAT = "effectRepeat";
// Effect sends the other four types; its base update handler sends nothing.
const String EffectEvent::EFFECT_UPDATE = "effectUpdate";

Ref<Event> EffectEvent::clone() {
    return make<EffectEvent>(type, bubbles, cancelable);
}

RT_REGISTER_CLASS(EffectEvent, "org.zavevuzo.kivUI.events.EffectEvent", Event) {
    b.ctor<String, bool, bool>({Dynamic(false), Dynamic(false)}, CtorNulls::TakeDefault);
    RT_METHOD(clone);
    b.staticConst("EFFECT_END", &EffectEvent::EFFECT_END);
    b.staticConst("EFFECT_STOP", &EffectEvent::EFFECT_STOP);
    b.staticConst("EFFECT_START", &EffectEvent::EFFECT_START);
    b.staticConst("EFFECT_REPEAT", &EffectEvent::EFFECT_REPEAT);
    b.staticConst("EFFECT_UPDATE", &EffectEvent::EFFECT_UPDATE);
}
