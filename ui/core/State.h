#pragma once
// One named view state: its changes (overrides) in the order they are made, and the
// state it builds on. Listeners hear "enterState" and "exitState" on the state itself.
#include "kit/events/EventDispatcher.h"
#include "runtime/Containers.h"

class State : public EventDispatcher {
    RT_CLASS(State)
public:
    // Every key of properties (name, basedOn, overrides...) is copied to its field.
    explicit State(const Dynamic& properties = Dynamic());

    bool initialized = false;
    // The base state's name; empty: none.
    String basedOn;
    String name;
    // IOverride objects.
    Ref<Array> overrides = make<Array>();
    // Carried for the host; the state machine does not read it.
    Ref<Array> stateGroups = make<Array>();

    // Prepares every override once for the host.
    void initialize(Object* parent);
    void dispatchEnterState();
    void dispatchExitState();
};
