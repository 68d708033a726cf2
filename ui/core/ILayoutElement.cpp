/*
 * Registers the layout members, event-dispatcher ones first, without a base interface.
 */
#include "ui/core/ILayoutElement.h"
#include "runtime/ClassBuilder.h"

// The dispatcher members are in the list itself.
RT_REGISTER_INTERFACE_MEMBERS(ILayoutElement, "org.zavevuzo.kivUI.core.ILayoutElement", UI_LAYOUT_ELEMENT_MEMBERS);
