#include "ui/text/IDisplayText.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/InterfaceTable.h"

RT_REGISTER_INTERFACE(IDisplayText, "org.zavevuzo.kivUI.core.IDisplayText");
static ClassRegistration describeIDisplayText([] {
    describeInterface(IDisplayText::staticClass(), {IUIComponent::staticClass()},
                      {UI_VISUAL_ELEMENT_MEMBERS, "set_enabled", "get_enabled", "get_explicitHeight",
                       "set_focusEnabled", "get_focusEnabled", "set_systemManager", "get_systemManager",
                       "set_isPopUp", "get_isPopUp", "get_explicitWidth", "setActualSize", "setFocus", "set_text",
                       "get_text"});
});
