#pragma once
// The plain item renderer: a button that shows its item's label and keeps the item, its
// index and its selected state for the data group and the list.
#include "ui/components/IItemRenderer.h"
#include "ui/components/supportClasses/ButtonBase.h"

class ItemRenderer : public ButtonBase, public virtual IItemRenderer {
    RT_CLASS(ItemRenderer)
public:
    ItemRenderer() = default;

    bool get_selected() override { return _selected; }
    bool set_selected(bool value) override;
    String get_label() override { return ButtonBase::get_label(); }
    String set_label(const String& value) override { return ButtonBase::set_label(value); }
    int get_itemIndex() override { return _itemIndex; }
    int set_itemIndex(int value) override;
    Dynamic get_data() override { return _data; }
    Dynamic set_data(const Dynamic& value) override;

    bool _selected = false;
    int _itemIndex = -1;
    Dynamic _data;
};
