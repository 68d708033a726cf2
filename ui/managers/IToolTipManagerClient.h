#pragma once
// What the tool-tip manager reads of a component: the tip, its offset, class and
// placement. Extends the kit's event-dispatcher interface.
#include "runtime/ClassInfo.h"
#include "kit/display/EventDispatcher.h"
#include "kit/display/Point.h"

class IToolTipManagerClient {
public:
    static ClassInfo* staticClass();  // registered as an interface
    virtual ~IToolTipManagerClient() = default;

    // ---- The kit's event-dispatcher interface ----
    virtual void addEventListener(const String& type, const Ref<Function>& listener, bool useCapture = false,
                                  int priority = 0, bool useWeakReference = false) = 0;
    virtual bool dispatchEvent(const Ref<Event>& event) = 0;
    virtual bool hasEventListener(const String& type) = 0;
    virtual void removeEventListener(const String& type, const Ref<Function>& listener, bool useCapture = false) = 0;
    virtual bool willTrigger(const String& type) = 0;

    virtual Dynamic set_toolTip(const Dynamic& value) = 0;
    virtual Dynamic get_toolTip() = 0;
    virtual Ref<Point> set_toolTipOffset(const Ref<Point>& value) = 0;
    virtual Ref<Point> get_toolTipOffset() = 0;
    virtual ClassInfo* set_toolTipClass(ClassInfo* value) = 0;
    virtual ClassInfo* get_toolTipClass() = 0;
    virtual String set_toolTipPosition(const String& value) = 0;
    virtual String get_toolTipPosition() = 0;
};
