/*
 * Registers the renderer interface for lookup by name, using the header's member list.
 */
#include "ui/components/IItemRenderer.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_INTERFACE_MEMBERS(IItemRenderer, "org.zavevuzo.kivUI.components.IItemRenderer", UI_ITEM_RENDERER_MEMBERS,
                              ILayoutElement::staticClass());
