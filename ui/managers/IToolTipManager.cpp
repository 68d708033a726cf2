#include "ui/managers/IToolTipManager.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/InterfaceTable.h"

RT_REGISTER_INTERFACE(IToolTipManager, "org.zavevuzo.kivUI.managers.IToolTipManager");
static ClassRegistration describeIToolTipManager([] {
    describeInterface(IToolTipManager::staticClass(), {}, {UI_TOOL_TIP_MANAGER_MEMBERS});
});
