/*
 * Stores listeners per event type in lists ordered by priority and calls them when an event is
 * dispatched. A change to a list builds a new one and swaps it in, so a dispatch that holds the
 * old list runs on undisturbed. Dispatching sets the target and phase, then calls the non-capture
 * listeners in order and drops dead ones as it meets them. The map exists only once a listener has
 * been added, so the methods test it for null first.
 */
#include "kit/events/EventDispatcher.h"
#include <algorithm>
#include "runtime/ClassBuilder.h"

EventDispatcher::EventDispatcher(Object* target) : _target(target) {}
EventDispatcher::~EventDispatcher() = default;

Ref<Object> EventDispatcher::dispatchTarget() const {
    // Without a target, or when it can no longer be locked, the dispatcher itself stands in as the
    // event's target.
    if (_target.block()) {
        if (Ref<Object> t = _target.lock()) return t;
    }
    return Ref<Object>(const_cast<EventDispatcher*>(this));
}

void EventDispatcher::addEventListener(const String& type, const Ref<Function>& listener, bool useCapture,
                                       int priority, bool) {
    if (!listener) return;
    if (!_listeners) _listeners = std::make_unique<std::unordered_map<String, ListPtr>>();
    ListPtr& slot = (*_listeners)[type];
    if (slot) {
        // The same function in the same phase is registered once; adding it again does not change
        // its priority.
        for (const Listener& l : *slot)
            if (l.capture == useCapture && l.fn->sameAs(listener.get())) return;
    }
    auto next = slot ? std::make_shared<List>(*slot) : std::make_shared<List>();
    // After every listener of the same or higher priority: registration order within a priority.
    auto pos = std::find_if(next->begin(), next->end(), [&](const Listener& l) { return l.priority < priority; });
    // With priorities 5, 0, 0, a new 3 goes in at index 1 and a new 0 at the end.
    next->insert(pos, Listener{listener->weakened(), useCapture, priority});
    slot = std::move(next);
}

void EventDispatcher::removeEventListener(const String& type, const Ref<Function>& listener, bool useCapture) {
    if (!_listeners || !listener) return;
    auto it = _listeners->find(type);
    if (it == _listeners->end() || !it->second) return;
    const List& cur = *it->second;
    auto found = std::find_if(cur.begin(), cur.end(), [&](const Listener& l) {
        return l.capture == useCapture && l.fn->sameAs(listener.get());
    });
    if (found == cur.end()) return;
    auto next = std::make_shared<List>(cur);
    // found points into the old list, so its distance from the start is applied to the copy.
    next->erase(next->begin() + (found - cur.begin()));
    // The key goes with the last listener, because hasEventListener tests only whether the key
    // exists.
    if (next->empty()) _listeners->erase(it);
    else it->second = std::move(next);
}

// Compares function pointers instead of using sameAs, so it removes the very entry the dispatch
// found dead.
void EventDispatcher::dropDead(const String& type, const Function* fn, bool capture) {
    if (!_listeners) return;
    auto it = _listeners->find(type);
    if (it == _listeners->end()) return;
    const List& cur = *it->second;
    auto found = std::find_if(cur.begin(), cur.end(), [&](const Listener& l) { return l.fn.get() == fn && l.capture == capture; });
    if (found == cur.end()) return;
    auto next = std::make_shared<List>(cur);
    next->erase(next->begin() + (found - cur.begin()));
    if (next->empty()) _listeners->erase(it);
    else it->second = std::move(next);
}

bool EventDispatcher::hasListenersFor(const String& type, bool capture) const {
    if (!_listeners) return false;
    auto it = _listeners->find(type);
    if (it == _listeners->end()) return false;
    for (const Listener& l : *it->second)
        if (l.capture == capture) return true;
    return false;
}

void EventDispatcher::invokeListeners(Event* event, bool capture) {
    if (!_listeners) return;
    auto it = _listeners->find(event->type);
    if (it == _listeners->end()) return;
    ListPtr snapshot = it->second;  // listeners added or removed now do not change this dispatch
    KeepAlive self(this);  // a listener may drop the last owner of this dispatcher
    event->currentTarget = dispatchTarget();
    // One argument list for every listener of this dispatch: the same event goes to each.
    const DynArgs args{Dynamic(static_cast<Object*>(event))};
    for (const Listener& l : *snapshot) {
        if (l.capture != capture) continue;
        if (l.fn->isDead()) {
            dropDead(event->type, l.fn.get(), l.capture);
            continue;
        }
        l.fn->call(args);
        // stopPropagation alone does not end this loop; the remaining listeners of this object
        // still run.
        if (event->immediatePropagationStopped()) break;
    }
}

bool EventDispatcher::dispatchEvent(const Ref<Event>& event) {
    if (!event) return true;
    KeepAlive self(this);
    // A stop flag left from an earlier dispatch would otherwise end this one after its first
    // listener.
    event->resetPropagation();
    event->target = dispatchTarget();
    event->eventPhase = Event::AT_TARGET;
    invokeListeners(event.get(), false);
    return !event->isDefaultPrevented();
}

bool EventDispatcher::hasEventListener(const String& type) {
    // Does not tell the phases apart, unlike hasListenersFor, and still counts a dead listener
    // until a dispatch drops it.
    return _listeners && _listeners->find(type) != _listeners->end();
}

bool EventDispatcher::willTrigger(const String& type) { return hasEventListener(type); }

RT_REGISTER_CLASS(EventDispatcher, "kit.events.EventDispatcher", Object) {
    b.ctor<Object*>({Dynamic()});
    RT_METHOD(addEventListener, {Dynamic(false), Dynamic(0), Dynamic(false)});
    RT_METHOD(removeEventListener, {Dynamic(false)});
    RT_METHOD(dispatchEvent);
    RT_METHOD(hasEventListener);
    RT_METHOD(willTrigger);
}
