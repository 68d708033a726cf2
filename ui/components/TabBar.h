#pragma once
// A row of tab buttons, one per item, of which one is selected. Given a view stack as its
// data provider it shows one tab per page and keeps the two in step both ways: a tab picked
// by the user selects the page without the stack announcing it back, and a page picked in
// code moves the tab without "changing" or "change".
#include "kit/events/MouseEvent.h"
#include "ui/components/supportClasses/ListBase.h"
#include "ui/events/IndexChangeEvent.h"

class TabBar : public ListBase {
    RT_CLASS(TabBar)
public:
    // Requires a selection from the start.
    TabBar();

    Dynamic get_hostComponentKey() override;

    bool set_requireSelection(bool value) override;
    // Moves the coupling listeners from an old view stack to a new one.
    ICollection* set_dataProvider(ICollection* value) override;
    // The bar's own "change": the stack follows silently.
    void onIndexChanged(IndexChangeEvent* event);
    // The stack's "IndexChanged": the tab follows without change events.
    void onViewStackIndexChange(Event* event);
    void commitProperties() override;
    void dataGroup_rendererAddHandler(RendererExistenceEvent* event) override;
    void dataGroup_rendererRemoveHandler(RendererExistenceEvent* event) override;
    // A click on a tab proposes its index as the user's choice, then "itemClick".
    void item_clickHandler(MouseEvent* event);
    // Without a skin: a full-size data group laying the tabs out in a row.
    void createSkinParts() override;

private:
    // The buttons' allowDeselection is due in the next properties pass.
    bool _requireSelectionChanged = false;
};
