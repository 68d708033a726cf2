#pragma once
// Listeners per type, ordered by priority (highest first) then registration order.
// A bound method listener does not keep its object alive: when the object has died the
// listener is skipped and dropped. Dispatch runs over a snapshot of the listener list.
#include <memory>
#include <unordered_map>
#include <vector>
#include "kit/events/Event.h"
#include "runtime/Function.h"

class EventDispatcher : public Object {
    RT_CLASS(EventDispatcher)
public:
    // target: the object reported as the event's target (this dispatcher when null).
    explicit EventDispatcher(Object* target = nullptr);
    ~EventDispatcher() override;

    // A second identical registration (same type, listener and phase) is ignored.
    // useWeakReference is accepted for callers that pass it; bound methods are always weak.
    virtual void addEventListener(const String& type, const Ref<Function>& listener, bool useCapture = false,
                                  int priority = 0, bool useWeakReference = false);
    virtual void removeEventListener(const String& type, const Ref<Function>& listener, bool useCapture = false);
    // Returns false when a listener called preventDefault.
    virtual bool dispatchEvent(const Ref<Event>& event);
    virtual bool hasEventListener(const String& type);
    // Whether dispatching this type here would reach any listener (ancestors included
    // for display objects).
    virtual bool willTrigger(const String& type);

    // Runs this object's listeners of event->type for one phase (capture listeners when
    // capture is true). Sets currentTarget. Used by the display list's event flow.
    void invokeListeners(Event* event, bool capture);
    bool hasListenersFor(const String& type, bool capture) const;

protected:
    // The target given at construction, locked; this dispatcher when none was given or it
    // has died (the target usually owns its dispatcher, so the link is weak).
    Ref<Object> dispatchTarget() const;

private:
    struct Listener {
        Ref<Function> fn;
        bool capture;
        int priority;
    };
    using List = std::vector<Listener>;
    // Copy-on-write lists so that a dispatch keeps its snapshot for the price of a pointer.
    using ListPtr = std::shared_ptr<const List>;
    void dropDead(const String& type, const Function* fn, bool capture);

    WeakRef<Object> _target;
    std::unique_ptr<std::unordered_map<String, ListPtr>> _listeners;
};
