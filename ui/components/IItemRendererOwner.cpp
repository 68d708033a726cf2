/*
 * Registers the interface's by-name member table, built from the header's macro list.
 */
#include "ui/components/IItemRendererOwner.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_INTERFACE_MEMBERS(IItemRendererOwner, "org.zavevuzo.kivUI.components.IItemRendererOwner",
                              UI_ITEM_RENDERER_OWNER_MEMBERS);
