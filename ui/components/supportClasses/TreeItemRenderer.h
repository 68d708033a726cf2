#pragma once
// The default tree row: an item renderer that indents its content by depth, shows a
// disclosure toggle for nodes with children and an optional icon. A press on the toggle
// becomes a cancelable "itemOpening" request (opening = the row is closed) and never selects
// the row; a right click elsewhere becomes a cancelable "itemRightClick". The renderer never
// opens or closes itself: its owner does and sets opened. Every part is optional, and each
// takes the current values when it arrives.
#include "kit/events/MouseEvent.h"
#include "runtime/IRef.h"
#include "ui/components/ITreeItemRenderer.h"
#include "ui/components/supportClasses/ItemRenderer.h"
#include "ui/components/supportClasses/ToggleButtonBase.h"
#include "ui/core/ISkinnableClient.h"
#include "ui/core/IVisualElement.h"

class TreeItemRenderer : public ItemRenderer, public virtual ITreeItemRenderer {
    RT_CLASS(TreeItemRenderer)
public:
    // Listens to its own presses and right clicks ahead of any owner.
    TreeItemRenderer();

    // A press on the toggle reaches no other press listener: the row is not selected.
    void onItemRightMouseClick(MouseEvent* event);
    void onItemMouseDown(MouseEvent* event);
    Dynamic get_hostComponentKey() override;

    // ---- Skin parts ----
    IRef<ISkinnableClient> iconDisplay;
    Ref<ToggleButtonBase> disclosureButton;
    // Its x is the indentation.
    ElementRef contentGroup;

    // ---- Fields and properties (reflection order) ----
    double get_indentation() const { return _indentation; }
    // Takes effect at the next depth change or content group.
    double set_indentation(double value) { return _indentation = value; }
    Dynamic get_iconSkinName() override { return _iconSkinName; }
    Dynamic set_iconSkinName(const Dynamic& value) override;
    int get_depth() override { return _depth; }
    int set_depth(int value) override;
    bool get_hasChildren() override { return _hasChildren; }
    virtual bool set_hasChildren(bool value) override;
    bool get_opened() override { return _isOpen; }
    bool set_opened(bool value) override;

    void partAdded(const String& partName, const Dynamic& instance) override;
    void partRemoved(const String& partName, const Dynamic& instance) override;
    // Sends "itemOpening"; whether a listener prevented it is the owner's business.
    void disclosureButton_mouseDownHandler(MouseEvent* event);

    // The renderer protocol, as the item renderer has it.
    bool get_selected() override { return ItemRenderer::get_selected(); }
    bool set_selected(bool value) override { return ItemRenderer::set_selected(value); }
    String get_label() override { return ItemRenderer::get_label(); }
    String set_label(const String& value) override { return ItemRenderer::set_label(value); }
    int get_itemIndex() override { return ItemRenderer::get_itemIndex(); }
    int set_itemIndex(int value) override { return ItemRenderer::set_itemIndex(value); }
    Dynamic get_data() override { return ItemRenderer::get_data(); }
    Dynamic set_data(const Dynamic& value) override { return ItemRenderer::set_data(value); }

private:
    double _indentation = 17;
    Dynamic _iconSkinName;
    int _depth = 0;
    bool _hasChildren = false;
    bool _isOpen = false;

    bool isToggle(const Ref<Object>& target) const;
};
