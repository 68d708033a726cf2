#pragma once
// The focus manager's contract; also the injector key of an application's own one.
#include "runtime/ClassInfo.h"

// Declared once: the pure virtuals and the by-name table, in this order.
#define UI_FOCUS_MANAGER_MEMBERS(X)                          \
    X(Stage*, set_stage_, (Stage* value))                    \
    X(Stage*, get_stage_, ())

class Stage;

class IFocusManager {
    RT_INTERFACE_MEMBERS(UI_FOCUS_MANAGER_MEMBERS)
    virtual ~IFocusManager() = default;
};
