/*
 * Registers the visual members, with ILayoutElement as base for the rest.
 */
#include "ui/core/IVisualElement.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_INTERFACE_MEMBERS(IVisualElement, "org.zavevuzo.kivUI.core.IVisualElement", UI_VISUAL_ELEMENT_MEMBERS, ILayoutElement::staticClass());
