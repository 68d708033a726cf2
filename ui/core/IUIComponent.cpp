#include "ui/core/IUIComponent.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/InterfaceTable.h"

RT_REGISTER_INTERFACE(IUIComponent, "org.zavevuzo.kivUI.core.IUIComponent");
static ClassRegistration describeIUIComponent([] {
    describeInterface(IUIComponent::staticClass(), {IVisualElement::staticClass()},
                      {UI_VISUAL_ELEMENT_MEMBERS, "set_enabled", "get_enabled", "get_explicitHeight",
                       "set_focusEnabled", "get_focusEnabled", "set_systemManager", "get_systemManager",
                       "set_isPopUp", "get_isPopUp", "get_explicitWidth", "setActualSize", "setFocus"});
});
