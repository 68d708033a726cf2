#include "ui/managers/IToolTipManagerClient.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/InterfaceTable.h"

RT_REGISTER_INTERFACE(IToolTipManagerClient, "org.zavevuzo.kivUI.managers.IToolTipManagerClient");
static ClassRegistration describeIToolTipManagerClient([] {
    describeInterface(IToolTipManagerClient::staticClass(), {},
                      {UI_EVENT_DISPATCHER_MEMBERS, "set_toolTip", "get_toolTip", "set_toolTipOffset",
                       "get_toolTipOffset", "set_toolTipClass", "get_toolTipClass", "set_toolTipPosition",
                       "get_toolTipPosition"});
});
