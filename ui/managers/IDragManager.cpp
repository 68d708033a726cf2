/*
 * Registers the drag interface's members by name from the shared list.
 */
#include "ui/managers/IDragManager.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_INTERFACE_MEMBERS(IDragManager, "org.zavevuzo.kivUI.managers.IDragManager", UI_DRAG_MANAGER_MEMBERS);
