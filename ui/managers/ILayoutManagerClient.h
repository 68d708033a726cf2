#pragma once
// What the layout manager drives: nest level, completion flags and the three
// validation phases. Extends the kit's event-dispatcher interface.
#include "runtime/ClassInfo.h"
#include "kit/display/EventDispatcher.h"

class DisplayObjectContainer;

class ILayoutManagerClient {
public:
    static ClassInfo* staticClass();  // registered as an interface
    virtual ~ILayoutManagerClient() = default;

    // ---- The kit's event-dispatcher interface ----
    virtual void addEventListener(const String& type, const Ref<Function>& listener, bool useCapture = false,
                                  int priority = 0, bool useWeakReference = false) = 0;
    virtual bool dispatchEvent(const Ref<Event>& event) = 0;
    virtual bool hasEventListener(const String& type) = 0;
    virtual void removeEventListener(const String& type, const Ref<Function>& listener, bool useCapture = false) = 0;
    virtual bool willTrigger(const String& type) = 0;

    virtual bool set_updateCompletePendingFlag(bool value) = 0;
    virtual bool get_updateCompletePendingFlag() = 0;
    virtual bool set_initialized(bool value) = 0;
    virtual bool get_initialized() = 0;
    virtual int set_nestLevel(int level) = 0;
    virtual int get_nestLevel() = 0;
    // The display parent (a plain property, outside the method table).
    virtual DisplayObjectContainer* get_parent() const = 0;
    virtual void validateProperties() = 0;
    virtual void validateSize(bool recursive = false) = 0;
    virtual void validateDisplayList() = 0;
};
