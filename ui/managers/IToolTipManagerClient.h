#pragma once
// What the tool-tip manager reads of a component: the tip, its offset, class and
// placement. Extends the kit's event-dispatcher interface.
#include "runtime/ClassInfo.h"
#include "ui/core/InterfaceTable.h"
#include "kit/events/EventDispatcher.h"
#include "kit/geom/Point.h"

// Declared once: the pure virtuals and the by-name table, in this order.
#define UI_TOOL_TIP_MANAGER_CLIENT_MEMBERS(X)                    \
    UI_EVENT_DISPATCHER_MEMBERS(X)                               \
    X(Dynamic, set_toolTip, (const Dynamic& value))              \
    X(Dynamic, get_toolTip, ())                                  \
    X(Ref<Point>, set_toolTipOffset, (const Ref<Point>& value))  \
    X(Ref<Point>, get_toolTipOffset, ())                         \
    X(ClassInfo*, set_toolTipClass, (ClassInfo* value))          \
    X(ClassInfo*, get_toolTipClass, ())                          \
    X(String, set_toolTipPosition, (const String& value))        \
    X(String, get_toolTipPosition, ())

class IToolTipManagerClient {
    RT_INTERFACE_MEMBERS(UI_TOOL_TIP_MANAGER_CLIENT_MEMBERS)
    virtual ~IToolTipManagerClient() = default;
};
