/*
 * Makes the tool-tip manager interface's members available by name at run time.
 */
#include "ui/managers/IToolTipManager.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_INTERFACE_MEMBERS(IToolTipManager, "org.zavevuzo.kivUI.managers.IToolTipManager", UI_TOOL_TIP_MANAGER_MEMBERS);
