#pragma once
// The view-state machine of one host. The host forwards its "states" and "currentState"
// to it, runs initializeStates once while it creates its children, and calls
// commitCurrentState whenever currentStateChanged is true. With a list of plain names it
// only tracks the current name; with State objects it also makes and undoes their
// changes and announces each switch on the host ("currentStateChanging" before,
// "currentStateChange" after). An empty name stands for no state.
#include <vector>
#include "runtime/Containers.h"
#include "runtime/Property.h"
#include "ui/core/State.h"

class StateClientHelper : public Object {
    RT_CLASS(StateClientHelper)
public:
    explicit StateClientHelper(Object* target = nullptr);

    // The host (a back link: the host owns this helper).
    WeakRef<Object> target;
    Ref<Object> get_target() const { return target.lock(); }
    void set_target(Object* value) { target.reset(value); }
    String requestedCurrentState;
    bool initialized = false;

    // All names (strings) or all State objects.
    RT_PROPERTY(Ref<Array>, states, make<Array>());
    // The pending request, else the committed state, else the default state.
    String get_currentState();
    // Answers the name actually requested (the default state for an empty name).
    String set_currentState(const String& value);
    bool get_currentStateChanged() const { return _currentStateChanged; }
    bool hasState(const String& stateName);
    // The first entry's name; empty for an empty list.
    String getDefaultState();
    // The State of that name (first match), or null.
    State* getState(const String& stateName);
    // The nearest state both are based on; empty when there is none.
    String findCommonBaseState(const String& stateName, const String& otherName);
    // The basedOn chain of state, direct base first.
    Ref<Array> getBaseStates(State* state);
    // Applies the state and its bases, outermost first, down to (not including) lastState.
    void applyState(const String& stateName, const String& lastState);
    // Undoes the state and then its bases, down to (not including) lastState.
    void removeState(const String& stateName, const String& lastState);
    void initializeStates();
    virtual void commitCurrentState();

private:
    bool _currentStateChanged = false;
    String _currentState;

    // A basedOn chain that leads back into itself ends at the first repeated name.
    std::vector<String> baseStateNames(State* state);
    void applyStateWalk(const String& stateName, const String& lastState, std::vector<String>& seen);
    void removeStateWalk(const String& stateName, const String& lastState, std::vector<String>& seen);
    bool isNameList() const;
};
