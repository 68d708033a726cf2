#include "ui/managers/ILayoutManagerClient.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/InterfaceTable.h"

RT_REGISTER_INTERFACE(ILayoutManagerClient, "org.zavevuzo.kivUI.managers.ILayoutManagerClient");
static ClassRegistration describeILayoutManagerClient([] {
    describeInterface(ILayoutManagerClient::staticClass(), {},
                      {UI_EVENT_DISPATCHER_MEMBERS, "set_updateCompletePendingFlag", "get_updateCompletePendingFlag",
                       "set_initialized", "get_initialized", "set_nestLevel", "get_nestLevel", "validateProperties",
                       "validateSize", "validateDisplayList"});
});
