#pragma once
// The tool-tip manager's contract; also the injector key of an application's own one.
#include "runtime/Dynamic.h"

// Declared once: the pure virtuals and the by-name table, in this order.
#define UI_TOOL_TIP_MANAGER_MEMBERS(X)                                                                       \
    /* Milliseconds a shown tip stays up; 0 hides at once, +Infinity never by time. */                       \
    X(double, set_hideDelay, (double value))                                                                 \
    X(double, get_hideDelay, ())                                                                             \
    X(bool, set_enabled, (bool value))                                                                       \
    X(bool, get_enabled, ())                                                                                 \
    /* Kept only when it is a display object. */                                                             \
    X(Object*, set_currentToolTip, (Object* value))                                                          \
    X(IToolTip*, get_currentToolTip, ())                                                                     \
    X(double, set_showDelay, (double value))                                                                 \
    X(double, get_showDelay, ())                                                                             \
    X(double, set_scrubDelay, (double value))                                                                \
    X(double, get_scrubDelay, ())                                                                            \
    /* A tool-tip client (IToolTipManagerClient object), or null. */                                         \
    X(Object*, set_currentTarget, (Object* value))                                                           \
    X(Ref<Object>, get_currentTarget, ())                                                                   \
    X(ClassInfo*, set_toolTipClass, (ClassInfo* value))                                                      \
    X(ClassInfo*, get_toolTipClass, ())                                                                      \
    /* A component's tool tip changed from oldToolTip to newToolTip. */                                      \
    X(void, registerToolTip, (DisplayObject* target, const Dynamic& oldToolTip, const Dynamic& newToolTip))  \
    /* A free-standing tip at a stage point; null when there is no tool-tip layer to hold it. */             \
    X(IToolTip*, createToolTip, (const String& text, double x, double y))                                    \
    X(void, destroyToolTip, (IToolTip* toolTip))

class DisplayObject;
class IToolTip;

class IToolTipManager {
    RT_INTERFACE_MEMBERS(UI_TOOL_TIP_MANAGER_MEMBERS)
    virtual ~IToolTipManager() = default;
};

