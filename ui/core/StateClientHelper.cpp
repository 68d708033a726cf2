/*
 * Switches a host between view states in two phases. Assigning states or currentState only records
 * a request and raises a flag; commitCurrentState later carries it out. The commit finds the
 * nearest base shared by the old and new state, undoes the old chain down to it and applies the
 * new chain up from it, with host events before and after. A list of plain names takes a short
 * path that changes the name alone.
 */
#include "ui/core/StateClientHelper.h"
#include <algorithm>
#include "runtime/ClassBuilder.h"
#include "compat/avatar/ObjectOperation.h"
#include "compat/avatar/SignOperation.h"
#include "compat/avatar/Utils.h"
#include "ui/core/IOverride.h"
#include "ui/core/OnDemandEventDispatcher.h"
#include "ui/events/StateChangeEvent.h"

namespace {
bool contains(const std::vector<String>& names, const String& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The host's event-dispatcher interface: a kit dispatcher or an on-demand one.
bool hostHasListener(Object* host, const String& type) {
    if (auto* d = dynamic_cast<EventDispatcher*>(host)) return d->hasEventListener(type);
    if (auto* d = dynamic_cast<OnDemandEventDispatcher*>(host)) return d->hasEventListener(type);
    return false;
}

void hostDispatch(Object* host, const String& type, const String& oldState, const String& newState) {
    // Checked first so that no event is built for a host nobody listens to.
    if (!hostHasListener(host, type)) return;
    auto event = make<StateChangeEvent>(type, false, false, oldState, newState);
    if (auto* d = dynamic_cast<EventDispatcher*>(host)) d->dispatchEvent(event);
    else if (auto* d = dynamic_cast<OnDemandEventDispatcher*>(host)) d->dispatchEvent(event);
}

// A snapshot: a listener or an override may edit the list while it is walked.
std::vector<Dynamic> overridesOf(State* state) {
    return state->overrides ? state->overrides->items : std::vector<Dynamic>();
}
}  // namespace

// The host is reached through lock() for each use, and each method that needs it holds the result
// in a Ref while overrides run.
StateClientHelper::StateClientHelper(Object* target) { this->target.reset(target); }

// The first entry decides for the whole list, so names and State objects must not be mixed.
bool StateClientHelper::isNameList() const { return _states && _states->get(0).isString(); }

Ref<Array> StateClientHelper::set_states(const Ref<Array>& value) {
    if (!assign(_states, value)) return value;
    // Raised even when the current name survives, because the new list may hold a different state
    // under that name. If the name is gone, the new list's default is requested.
    _currentStateChanged = true;
    requestedCurrentState = _currentState;
    if (!hasState(_currentState)) requestedCurrentState = getDefaultState();
    return value;
}

String StateClientHelper::get_currentState() {
    // A pending request is answered as if already made, so a caller reads back what it has just
    // set.
    if (_currentStateChanged) return requestedCurrentState;
    if (!_currentState.empty()) return _currentState;
    return getDefaultState();
}

String StateClientHelper::set_currentState(const String& value) {
    String name = value.empty() ? getDefaultState() : value;
    String current = get_currentState();
    // An unknown name is accepted here and replaced by the default at commit. With states "normal"
    // and "over", assigning an empty text while "over" is current requests "normal".
    if (name != current && !name.empty() && !current.empty()) {
        requestedCurrentState = name;
        _currentStateChanged = true;
    }
    return name;
}

bool StateClientHelper::hasState(const String& stateName) {
    if (!_states) return false;
    if (isNameList()) {
        Dynamic wanted(stateName);
        for (const Dynamic& entry : _states->items)
            if (Dynamic::strictEquals(entry, wanted)) return true;
        return false;
    }
    return getState(stateName) != nullptr;
}

String StateClientHelper::getDefaultState() {
    if (!_states || _states->length() == 0) return String();
    Dynamic first = _states->get(0);
    // The first entry is the default: its own text in a name list, otherwise its name field. An
    // empty list gives an empty text.
    Dynamic name = first.isString() ? first : ObjectOperation::getFieldByBracketInDynamic(first, Dynamic("name"));
    Dynamic text = Utils::toString(name);
    return text.isNull() ? String() : text.toString();
}

State* StateClientHelper::getState(const String& stateName) {
    if (!_states || stateName.empty()) return nullptr;
    Dynamic wanted(stateName);
    std::vector<Dynamic> entries = _states->items;
    for (const Dynamic& entry : entries) {
        // The first match ends the search, so a later state with the same name is not reached.
        if (SignOperation::equals(ObjectOperation::getFieldByBracketInDynamic(entry, Dynamic("name")), wanted))
            return entry.as<State>();
    }
    return nullptr;
}

// Lists the bases nearest first, without the state itself. A base name that has no state is still
// listed and ends the chain.
std::vector<String> StateClientHelper::baseStateNames(State* state) {
    std::vector<String> names;
    std::vector<String> seen;
    Ref<State> s(state);
    if (s) seen.push_back(s->name);
    while (s && Utils::parseBool(Dynamic(s->basedOn))) {
        String base = s->basedOn;
        // Stops circular chains: if A is based on B and B on A, the bases of A are just B.
        if (contains(seen, base)) break;
        seen.push_back(base);
        names.push_back(base);
        s = getState(base);
    }
    return names;
}

Ref<Array> StateClientHelper::getBaseStates(State* state) {
    auto result = make<Array>();
    for (const String& name : baseStateNames(state)) result->push(Dynamic(name));
    return result;
}

String StateClientHelper::findCommonBaseState(const String& stateName, const String& otherName) {
    Ref<State> first(getState(stateName));
    Ref<State> second(getState(otherName));
    if (!first || !second) return String();
    if (first->basedOn.empty() && second->basedOn.empty()) return String();
    std::vector<String> a = baseStateNames(first.get());
    std::vector<String> b = baseStateNames(second.get());
    String common;
    // Both lists end with their outermost base, so comparing from the back strips the shared part.
    // For "c" on "b" on "a" and "d" on "b", "a" and then "b" are stripped, and "b" is the answer.
    while (!a.empty() && !b.empty() && SignOperation::equals(Dynamic(a.back()), Dynamic(b.back()))) {
        common = a.back();
        a.pop_back();
        b.pop_back();
    }
    // One state may itself be a base of the other. Going from "c" to "b" above leaves "b" at the
    // back of the first list, so "b" stays applied and only "c" is undone.
    if (!a.empty() && SignOperation::equals(Dynamic(a.back()), Dynamic(second->name))) return second->name;
    if (!b.empty() && SignOperation::equals(Dynamic(b.back()), Dynamic(first->name))) return first->name;
    return common;
}

void StateClientHelper::applyState(const String& stateName, const String& lastState) {
    std::vector<String> seen;
    applyStateWalk(stateName, lastState, seen);
}

void StateClientHelper::applyStateWalk(const String& stateName, const String& lastState, std::vector<String>& seen) {
    Ref<State> state(getState(stateName));
    if (stateName == lastState || !state) return;
    if (contains(seen, stateName)) return;
    seen.push_back(stateName);
    // The base is applied before this state's own overrides, so the more specific state writes
    // last. An empty basedOn ends the walk because getState finds nothing for it.
    if (state->basedOn != lastState) applyStateWalk(state->basedOn, lastState, seen);
    // Overrides get the host itself, as remove does, whatever kind of host it is.
    Ref<Object> host = target.lock();
    for (const Dynamic& entry : overridesOf(state.get()))
        if (auto* o = entry.as<IOverride>()) o->apply(host.get());
    state->dispatchEnterState();
}

void StateClientHelper::removeState(const String& stateName, const String& lastState) {
    std::vector<String> seen;
    removeStateWalk(stateName, lastState, seen);
}

void StateClientHelper::removeStateWalk(const String& stateName, const String& lastState, std::vector<String>& seen) {
    Ref<State> state(getState(stateName));
    if (stateName == lastState || !state) return;
    if (contains(seen, stateName)) return;
    seen.push_back(stateName);
    // Mirror image of applying: the exit event comes first, then this state's overrides, then its
    // base.
    state->dispatchExitState();
    Ref<Object> host = target.lock();
    std::vector<Dynamic> overrides = overridesOf(state.get());
    // Backwards, because each override may have saved what an earlier one wrote. If x is 1 and two
    // overrides set 2 and then 3, undoing in reverse restores 2 and then 1; forward order would
    // end at 2.
    for (auto it = overrides.rbegin(); it != overrides.rend(); ++it)
        if (auto* o = it->as<IOverride>()) o->remove(host.get());
    if (state->basedOn != lastState) removeStateWalk(state->basedOn, lastState, seen);
}

void StateClientHelper::initializeStates() {
    if (initialized) return;
    // Set first, so re-entry does nothing; a list assigned later is not prepared here while the
    // flag stands.
    initialized = true;
    if (!_states) return;
    Ref<Object> host = target.lock();
    std::vector<Dynamic> entries = _states->items;
    for (const Dynamic& entry : entries) {
        Ref<State> state(entry.as<State>());
        // A name list ends the loop at its first entry, as names have nothing to prepare.
        if (!state) break;
        state->initialize(host.get());
    }
}

void StateClientHelper::commitCurrentState() {
    if (!_currentStateChanged) return;
    // Cleared before the work, so a request made by a listener or override during the switch
    // raises it again.
    _currentStateChanged = false;
    if (isNameList()) {
        _currentState = hasState(requestedCurrentState) ? requestedCurrentState : getDefaultState();
        return;
    }
    // Listeners and overrides run below and could drop the last reference to this helper.
    KeepAlive self(this);
    Ref<Object> host = target.lock();
    if (!getState(requestedCurrentState)) requestedCurrentState = getDefaultState();
    // Found before anything is undone, so that removing and applying stop at the same state. On a
    // first commit the old name is empty, so the result is too, and the new state's whole chain is
    // applied.
    String commonBase = findCommonBaseState(_currentState, requestedCurrentState);
    String oldState = _currentState;
    hostDispatch(host.get(), StateChangeEvent::CURRENT_STATE_CHANGING, oldState, requestedCurrentState);
    removeState(_currentState, commonBase);
    // Changed between the two walks: the old name is still stored while its overrides are undone,
    // and the new one is in place while its own are applied.
    _currentState = requestedCurrentState;
    // The name is empty when the list offers no default; the old state is then undone and nothing
    // replaces it.
    if (!_currentState.empty()) applyState(_currentState, commonBase);
    hostDispatch(host.get(), StateChangeEvent::CURRENT_STATE_CHANGE, oldState, _currentState);
}

RT_REGISTER_CLASS(StateClientHelper, "org.zavevuzo.kivUI.states.StateClientHelper", Object) {
    b.ctor<Object*>({Dynamic()});
    RT_ACCESSORS(target);
    RT_PROP(states);
    RT_PROP_READONLY(currentStateChanged);
    RT_PROP(currentState);
    RT_FIELD(requestedCurrentState);
    RT_FIELD(initialized);
    RT_METHOD(hasState);
    RT_METHOD(getDefaultState);
    RT_METHOD(getState);
    RT_METHOD(findCommonBaseState);
    RT_METHOD(getBaseStates);
    RT_METHOD(applyState);
    RT_METHOD(removeState);
    RT_METHOD(initializeStates);
    RT_METHOD(commitCurrentState);
}
