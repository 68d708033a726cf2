#pragma once
// The system manager that roots a UI tree on the stage, as the other managers see it: the
// views of its pop-up, tool-tip and cursor layers, and the stage it is on.
#include "runtime/ClassInfo.h"

// Declared once: the pure virtuals and the by-name table, in this order.
#define UI_SYSTEM_MANAGER_MEMBERS(X)                         \
    X(IContainer*, get_toolTipContainer, ())                 \
    X(IContainer*, get_cursorContainer, ())                  \
    X(IContainer*, get_popUpContainer, ())                   \
    /* Null while the manager is off stage. */               \
    X(Stage*, get_stage, () const)

class IContainer;
class Stage;

class ISystemManager {
    RT_INTERFACE_MEMBERS(UI_SYSTEM_MANAGER_MEMBERS)
    virtual ~ISystemManager() = default;
};

