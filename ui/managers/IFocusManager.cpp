/*
 * Registers the stage accessors of the focus interface by name.
 */
#include "ui/managers/IFocusManager.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_INTERFACE_MEMBERS(IFocusManager, "org.zavevuzo.kivUI.managers.IFocusManager", UI_FOCUS_MANAGER_MEMBERS);
