/*
 * Registers the component members; layout and visual ones come through IVisualElement.
 */
#include "ui/core/IUIComponent.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_INTERFACE_MEMBERS(IUIComponent, "org.zavevuzo.kivUI.core.IUIComponent", UI_COMPONENT_MEMBERS, IVisualElement::staticClass());
