/*
 * Registers four element operations on top of those that IContainer brings.
 */
#include "ui/core/IVisualElementContainer.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_INTERFACE_MEMBERS(IVisualElementContainer, "org.zavevuzo.kivUI.core.IVisualElementContainer", UI_VISUAL_ELEMENT_CONTAINER_MEMBERS, IContainer::staticClass());
