#include "ui/components/supportClasses/ItemRenderer.h"
#include "runtime/ClassBuilder.h"

bool ItemRenderer::set_selected(bool value) { return _selected = value; }

int ItemRenderer::set_itemIndex(int value) { return _itemIndex = value; }

Dynamic ItemRenderer::set_data(const Dynamic& value) { return _data = value; }

RT_REGISTER_CLASS(ItemRenderer, "org.zavevuzo.kivUI.components.supportClasses.ItemRenderer", ButtonBase) {
    b.implements(IItemRenderer::staticClass());
    RT_PROP(selected);
    RT_PROP(itemIndex);
    RT_PROP(data);
}
