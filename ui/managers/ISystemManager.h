#pragma once
// The system manager that roots a UI tree on the stage, as the other managers see it: the
// views of its pop-up, tool-tip and cursor layers, and the stage it is on.
#include "runtime/ClassInfo.h"

class IContainer;
class Stage;

class ISystemManager {
public:
    static ClassInfo* staticClass();  // registered as an interface
    virtual ~ISystemManager() = default;
    virtual IContainer* get_toolTipContainer() = 0;
    virtual IContainer* get_cursorContainer() = 0;
    virtual IContainer* get_popUpContainer() = 0;
    // Null while the manager is off stage.
    virtual Stage* get_stage() const = 0;
};

#define UI_SYSTEM_MANAGER_MEMBERS \
    UI_EVENT_DISPATCHER_MEMBERS, "get_toolTipContainer", "get_cursorContainer", "get_popUpContainer", "get_stage"
