#include "ui/managers/ISystemManager.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/InterfaceTable.h"

// The table lists the kit's event-dispatcher members first; the implementing classes
// inherit those from the kit.
#define UI_SYSTEM_MANAGER_TABLE(X) UI_EVENT_DISPATCHER_MEMBERS(X) UI_SYSTEM_MANAGER_MEMBERS(X)
RT_REGISTER_INTERFACE_MEMBERS(ISystemManager, "org.zavevuzo.kivUI.managers.ISystemManager", UI_SYSTEM_MANAGER_TABLE);
