/*
 * Declares the event that Effect dispatches to its listeners, told apart by type alone and neither
 * bubbling nor cancelable by default.
 */
#pragma once
// Life-cycle notices of effects.
#include "kit/events/Event.h"

class EffectEvent : public Event {
    RT_CLASS(EffectEvent)
public:
    explicit EffectEvent(String type, bool bubbles = false, bool cancelable = false);

    static const String EFFECT_END;
    static const String EFFECT_STOP;
    static const String EFFECT_START;
    static const String EFFECT_REPEAT;
    static const String EFFECT_UPDATE;

    Ref<Event> clone() override;
};
