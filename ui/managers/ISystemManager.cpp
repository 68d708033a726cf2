#include "ui/managers/ISystemManager.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/InterfaceTable.h"

RT_REGISTER_INTERFACE(ISystemManager, "org.zavevuzo.kivUI.managers.ISystemManager");
static ClassRegistration describeISystemManager([] {
    describeInterface(ISystemManager::staticClass(), {}, {UI_SYSTEM_MANAGER_MEMBERS});
});
