#pragma once
// What every component offers: enabled and focus flags, explicit sizes, its system
// manager, the pop-up flag, actual sizing and focus.
#include "runtime/ClassInfo.h"
#include "ui/core/IVisualElement.h"

// Declared once: the pure virtuals and the by-name table, in this order.
#define UI_COMPONENT_MEMBERS(X)                              \
    X(bool, set_enabled, (bool value))                       \
    X(bool, get_enabled, ())                                 \
    X(double, get_explicitHeight, ())                        \
    X(bool, set_focusEnabled, (bool value))                  \
    X(bool, get_focusEnabled, ())                            \
    /* An ISystemManager object, or null. */                 \
    X(Object*, set_systemManager, (Object* value))           \
    /* Locked: the cached link is weak. */                \
    X(Ref<Object>, get_systemManager, ())                    \
    X(bool, set_isPopUp, (bool value))                       \
    X(bool, get_isPopUp, ())                                 \
    X(double, get_explicitWidth, ())                         \
    X(void, setActualSize, (double w, double h))             \
    X(void, setFocus, ())

class IUIComponent : public virtual IVisualElement {
    RT_INTERFACE_MEMBERS(UI_COMPONENT_MEMBERS)
};
