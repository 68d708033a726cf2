/*
 * Registers the tip-data accessors; the other component members come through IUIComponent.
 */
#include "ui/core/IToolTip.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_INTERFACE_MEMBERS(IToolTip, "org.zavevuzo.kivUI.core.IToolTip", UI_TOOL_TIP_MEMBERS, IUIComponent::staticClass());
