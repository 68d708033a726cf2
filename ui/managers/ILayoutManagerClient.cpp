/*
 * Registers the layout client's members by name, event-dispatcher ones included.
 */
#include "ui/managers/ILayoutManagerClient.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_INTERFACE_MEMBERS(ILayoutManagerClient, "org.zavevuzo.kivUI.managers.ILayoutManagerClient", UI_LAYOUT_MANAGER_CLIENT_MEMBERS);
