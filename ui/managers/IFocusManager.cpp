#include "ui/managers/IFocusManager.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/InterfaceTable.h"

RT_REGISTER_INTERFACE(IFocusManager, "org.zavevuzo.kivUI.managers.IFocusManager");
static ClassRegistration describeIFocusManager([] {
    describeInterface(IFocusManager::staticClass(), {}, {"set_stage_", "get_stage_"});
});
