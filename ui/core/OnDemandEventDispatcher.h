#pragma once
// An event dispatcher that costs nothing until somebody listens: the kit dispatcher that
// does the work is made by the first addEventListener, with this object as its target.
#include "kit/events/EventDispatcher.h"

class OnDemandEventDispatcher : public Object {
    RT_CLASS(OnDemandEventDispatcher)
public:
    virtual void addEventListener(const String& type, const Ref<Function>& listener, bool useCapture = false,
                                  int priority = 0, bool useWeakReference = false);
    virtual bool dispatchEvent(const Ref<Event>& event);
    virtual bool hasEventListener(const String& type);
    virtual void removeEventListener(const String& type, const Ref<Function>& listener, bool useCapture = false);
    virtual bool willTrigger(const String& type);

protected:
    // Kept to this object: handed out, it could outlive the target it reports.
    Ref<EventDispatcher> _dispatcher;
};
