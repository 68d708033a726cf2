/*
 * Fills a state from a property bag, prepares its overrides once and announces entering and
 * leaving. It does not apply or remove the overrides itself.
 */
#include "ui/core/State.h"
#include "runtime/ClassBuilder.h"
#include "compat/avatar/ObjectOperation.h"
#include "compat/avatar/Utils.h"
#include "ui/core/IOverride.h"

State::State(const Dynamic& properties) {
    if (properties.isNull()) return;
    Ref<Array> keys = ObjectOperation::keysOfObject(properties);
    // Writing by field name lets a key replace a default, such as the empty overrides array;
    // absent keys keep theirs.
    for (const Dynamic& key : keys->items)
        setField(key.toString(), ObjectOperation::getFieldByBracketInDynamic(properties, key));
}

void State::initialize(Object* parent) {
    if (initialized) return;
    // Set before the loop, so a call back into initialize from an override returns at once.
    initialized = true;
    if (!overrides) return;
    std::vector<Dynamic> items = overrides->items;  // an override may edit the list
    for (const Dynamic& entry : items) {
        if (entry.isNull()) continue;
        if (auto* o = Utils::castTo(entry, IOverride::staticClass()).as<IOverride>()) o->initialize(parent);
    }
}

void State::dispatchEnterState() {
    // The event object is made only when somebody listens for it.
    if (hasEventListener("enterState")) dispatchEvent(make<Event>("enterState"));
}

void State::dispatchExitState() {
    if (hasEventListener("exitState")) dispatchEvent(make<Event>("exitState"));
}

RT_REGISTER_CLASS(State, "org.zavevuzo.kivUI.states.State", EventDispatcher) {
    b.ctor<Dynamic>({Dynamic()});
    RT_FIELD(initialized);
    RT_FIELD(basedOn);
    RT_FIELD(name);
    RT_FIELD(overrides);
    RT_FIELD(stateGroups);
    RT_METHOD(initialize);
    RT_METHOD(dispatchEnterState);
    RT_METHOD(dispatchExitState);
}
