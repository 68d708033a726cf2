#include "ui/managers/IDragManager.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/InterfaceTable.h"

RT_REGISTER_INTERFACE(IDragManager, "org.zavevuzo.kivUI.managers.IDragManager");
static ClassRegistration describeIDragManager([] {
    describeInterface(IDragManager::staticClass(), {}, {"get_isDragging", "doDrag", "acceptDragDrop", "endDrag"});
});
