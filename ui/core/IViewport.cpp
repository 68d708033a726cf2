/*
 * Registers the scrolling members on top of those from IVisualElement.
 */
#include "ui/core/IViewport.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_INTERFACE_MEMBERS(IViewport, "org.zavevuzo.kivUI.core.IViewport", UI_VIEWPORT_MEMBERS, IVisualElement::staticClass());
