/*
 * Keeps a list row's item and selected flag and turns changes of them into dataChanged calls and
 * skin states. New data is reported at once or, through dataChangedFlag, by commitProperties.
 */
#include "ui/components/supportClasses/ItemRenderer.h"
#include "runtime/ClassBuilder.h"

ItemRenderer::ItemRenderer() {
    // Rows may hold controls of their own (the tree's disclosure button), and a list row is
    // no link: no hand cursor.
    set_mouseChildren(true);
    set_buttonMode(false);
    set_useHandCursor(false);
}

Dynamic ItemRenderer::get_hostComponentKey() { return Dynamic(ItemRenderer::staticClass()); }

Dynamic ItemRenderer::set_data(const Dynamic& value) {
    _data = value;
    if (get_initialized() || get_parent()) {
        // Cleared first, so data still waiting from before the renderer had a parent is not
        // reported a second time by commitProperties.
        dataChangedFlag = false;
        dataChanged();
    } else {
        // Several writes before the pass lead to a single dataChanged call, with the last value in
        // place.
        dataChangedFlag = true;
        invalidateProperties();
    }
    return value;
}

bool ItemRenderer::set_selected(bool value) {
    if (value != _selected) {
        _selected = value;
        invalidateSkinState();
    }
    return value;
}

void ItemRenderer::commitProperties() {
    ButtonBase::commitProperties();
    if (dataChangedFlag) {
        dataChangedFlag = false;
        dataChanged();
    }
}

String ItemRenderer::getCurrentSkinState() {
    if (_selected) return "down";
    return ButtonBase::getCurrentSkinState();
}

RT_REGISTER_CLASS(ItemRenderer, "org.zavevuzo.kivUI.components.supportClasses.ItemRenderer", ButtonBase) {
    b.implements(IItemRenderer::staticClass());
    RT_METHOD(get_hostComponentKey);
    RT_FIELD(dataChangedFlag);
    RT_PROP(data);
    RT_METHOD(dataChanged);
    RT_PROP(selected);
    RT_PROP(itemIndex);
    RT_METHOD(commitProperties);
    RT_METHOD(getCurrentSkinState);
}
