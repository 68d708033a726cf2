#pragma once
// The tree control: a list over a tree collection whose rows are tree row renderers. The
// collection flattens the visible nodes and opens and closes them; the tree fills each row
// with its node's children flag, open state, depth and icon before its data, turns the rows'
// toggle presses into collection calls between a cancelable "itemOpening" and "itemOpen" or
// "itemClose", and re-sends right clicks, first cancelable, then not. Over any other
// collection it is a plain list.
#include "runtime/Function.h"
#include "ui/collections/ITreeCollection.h"
#include "ui/components/List.h"
#include "ui/events/TreeEvent.h"

class Tree : public List {
    RT_CLASS(Tree)
public:
    Tree() = default;

    // The tree row renderer unless a renderer class is set.
    void createChildren() override;
    Dynamic get_hostComponentKey() override;
    // The tree state first (children, open, depth, icon), then the list's fill.
    IItemRenderer* updateRenderer(IItemRenderer* renderer, int itemIndex, const Dynamic& data) override;
    // The function's result, else the XML attribute or child list named by the field, else
    // a truthy field value; null without either. Errors reading the field give no icon;
    // errors of the function are the caller's.
    Dynamic itemToIcon(const Dynamic& item);
    void dataGroup_rendererAddHandler(RendererExistenceEvent* event) override;
    void onItemOpening(TreeEvent* event);
    void onItemRightClick(TreeEvent* event);
    void dataGroup_rendererRemoveHandler(RendererExistenceEvent* event) override;

    // ---- Fields and properties (reflection order) ----
    const String& get_iconField() const { return _iconField; }
    String set_iconField(const String& value);
    Ref<Function> get_iconFunction() const { return _iconFunction; }
    Ref<Function> set_iconFunction(const Ref<Function>& value);

    // Opens or closes through the collection; no tree event follows.
    void expandItem(const Dynamic& item, bool open = true);
    bool isItemOpen(const Dynamic& item);
    // The list's upkeep, then the opened or closed row shows its new state; a close under a
    // virtual layout drops the layout's cached sizes.
    void dataProvider_collectionChangeHandler(CollectionEvent* event) override;
    void commitProperties() override;
    void updateRendererIconProperty(int itemIndex);

private:
    // The icons of the existing rows are due in the next properties pass.
    bool iconFieldOrFunctionChanged = false;
    String _iconField;
    // Wins over the field.
    Ref<Function> _iconFunction;

    ITreeCollection* treeCollection();
};
