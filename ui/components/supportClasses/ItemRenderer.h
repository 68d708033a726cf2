#pragma once
// The plain item renderer: a button that shows its item's label and keeps the item, its
// index and its selected state for the data group and the list. A selected row looks
// pressed whatever the mouse does.
#include "ui/components/IItemRenderer.h"
#include "ui/components/supportClasses/ButtonBase.h"

class ItemRenderer : public ButtonBase, public virtual IItemRenderer {
    RT_CLASS(ItemRenderer)
public:
    ItemRenderer();

    // The ItemRenderer class: every renderer without a key of its own shares this skin.
    Dynamic get_hostComponentKey() override;

    Dynamic get_data() override { return _data; }
    // At once on an initialised or parented renderer, else in the next properties pass.
    Dynamic set_data(const Dynamic& value) override;
    // For subclasses that show more of the item than its label.
    virtual void dataChanged() {}
    bool get_selected() override { return _selected; }
    // Only a change touches the skin state.
    bool set_selected(bool value) override;
    int get_itemIndex() override { return _itemIndex; }
    // Stored only: no invalidation, no event.
    int set_itemIndex(int value) override { return _itemIndex = value; }
    String get_label() override { return ButtonBase::get_label(); }
    String set_label(const String& value) override { return ButtonBase::set_label(value); }

    void commitProperties() override;
    // "down" while selected, even when disabled; otherwise the button's state.
    String getCurrentSkinState() override;

private:
    // Data arrived before the renderer was initialised or parented: dataChanged is due.
    bool dataChangedFlag = false;
    Dynamic _data;
    bool _selected = false;
    int _itemIndex = -1;
};
