#include "ui/core/IToolTip.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/InterfaceTable.h"

RT_REGISTER_INTERFACE(IToolTip, "org.zavevuzo.kivUI.core.IToolTip");
static ClassRegistration describeIToolTip([] {
    describeInterface(IToolTip::staticClass(), {IUIComponent::staticClass()},
                      {UI_VISUAL_ELEMENT_MEMBERS, "set_enabled", "get_enabled", "get_explicitHeight",
                       "set_focusEnabled", "get_focusEnabled", "set_systemManager", "get_systemManager",
                       "set_isPopUp", "get_isPopUp", "get_explicitWidth", "setActualSize", "setFocus",
                       "set_toolTipData", "get_toolTipData"});
});
