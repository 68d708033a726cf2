/*
 * Makes the tool-tip client interface's members available by name at run time.
 */
#include "ui/managers/IToolTipManagerClient.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_INTERFACE_MEMBERS(IToolTipManagerClient, "org.zavevuzo.kivUI.managers.IToolTipManagerClient", UI_TOOL_TIP_MANAGER_CLIENT_MEMBERS);
