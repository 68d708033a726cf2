#pragma once
// What the layout manager drives: nest level, completion flags and the three
// validation phases. Extends the kit's event-dispatcher interface.
#include "runtime/ClassInfo.h"
#include "ui/core/InterfaceTable.h"
#include "kit/events/EventDispatcher.h"

// Declared once: the pure virtuals and the by-name table, in this order.
#define UI_LAYOUT_MANAGER_CLIENT_MEMBERS(X)                  \
    UI_EVENT_DISPATCHER_MEMBERS(X)                           \
    X(bool, set_updateCompletePendingFlag, (bool value))     \
    X(bool, get_updateCompletePendingFlag, ())               \
    X(bool, set_initialized, (bool value))                   \
    X(bool, get_initialized, ())                             \
    X(int, set_nestLevel, (int level))                       \
    X(int, get_nestLevel, ())                                \
    X(void, validateProperties, ())                          \
    X(void, validateSize, (bool recursive = false))          \
    X(void, validateDisplayList, ())

class DisplayObjectContainer;

class ILayoutManagerClient {
    RT_INTERFACE_MEMBERS(UI_LAYOUT_MANAGER_CLIENT_MEMBERS)
    virtual ~ILayoutManagerClient() = default;
    // The display parent (a plain property, outside the method table).
    virtual DisplayObjectContainer* get_parent() const = 0;
};
