/*
 * Registers the tree row interface by name, with IItemRenderer as its parent.
 */
#include "ui/components/ITreeItemRenderer.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_INTERFACE_MEMBERS(ITreeItemRenderer, "org.zavevuzo.kivUI.components.ITreeItemRenderer",
                              UI_TREE_ITEM_RENDERER_MEMBERS, IItemRenderer::staticClass());
