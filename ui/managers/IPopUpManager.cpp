#include "ui/managers/IPopUpManager.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/InterfaceTable.h"

RT_REGISTER_INTERFACE(IPopUpManager, "org.zavevuzo.kivUI.managers.IPopUpManager");
static ClassRegistration describeIPopUpManager([] {
    describeInterface(IPopUpManager::staticClass(), {}, {UI_POPUP_MANAGER_MEMBERS});
});
