#pragma once
// One tab of a tab bar: a toggle button that is also the bar's item renderer. While the
// bar requires a selection the selected tab refuses to be clicked off.
#include "ui/components/IItemRenderer.h"
#include "ui/components/supportClasses/ToggleButtonBase.h"

class TabBarButton : public ToggleButtonBase, public virtual IItemRenderer {
    RT_CLASS(TabBarButton)
public:
    TabBarButton() = default;

    Dynamic get_hostComponentKey() override;

    // ---- Fields (reflection order) ----
    bool get_allowDeselection() const { return _allowDeselection; }
    bool set_allowDeselection(bool value) { return _allowDeselection = value; }
    Dynamic get_data() override { return _data; }
    // "dataChange" on every assignment, the same item included.
    virtual Dynamic set_data(const Dynamic& value) override;
    int get_itemIndex() override { return _itemIndex; }
    virtual int set_itemIndex(int value) override { return _itemIndex = value; }
    // An equal label is not shown again.
    String set_label(const String& value) override;
    String get_label() override { return ButtonBase::get_label(); }
    // A click on the selected tab does nothing while deselection is refused.
    void buttonReleased() override;

    // The toggle's own selected state serves the renderer protocol.
    bool get_selected() override { return ToggleButtonBase::get_selected(); }
    bool set_selected(bool value) override { return ToggleButtonBase::set_selected(value); }

private:
    bool _allowDeselection = true;
    Dynamic _data;
    // 0, not -1, before the first assignment.
    int _itemIndex = 0;
};
