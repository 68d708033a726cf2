/*
 * Registers the caption interface by name, with IUIComponent as its parent.
 */
#include "ui/text/IDisplayText.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_INTERFACE_MEMBERS(IDisplayText, "org.zavevuzo.kivUI.core.IDisplayText", UI_DISPLAY_TEXT_MEMBERS, IUIComponent::staticClass());
