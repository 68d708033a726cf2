/*
 * Registers the pop-up interface's members by name, event-dispatcher ones included.
 */
#include "ui/managers/IPopUpManager.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_INTERFACE_MEMBERS(IPopUpManager, "org.zavevuzo.kivUI.managers.IPopUpManager", UI_POPUP_MANAGER_MEMBERS);
