#pragma once
// The base of every list-like control: one selected index (readable as an item), labels by
// field or function, and the selected look of the renderers. Setters only record a
// request; the next properties pass resolves it against the data provider and commits it
// with "changing" (cancelable) and "change" for user requests and "valueCommit" for every
// commit. The selection follows additions and removals of single items; a new provider,
// "reset" and "refresh" re-check or clear it.
#include "kit/events/MouseEvent.h"
#include "ui/components/SkinnableDataContainer.h"
#include "ui/events/CollectionEvent.h"
#include "ui/events/RendererExistenceEvent.h"

class ListBase : public SkinnableDataContainer {
    RT_CLASS(ListBase)
public:
    ListBase();

    // ---- Sentinels ----
    static constexpr int NO_SELECTION = -1;
    static constexpr int NO_PROPOSED_SELECTION = -2;
    // The selected item is not in the data provider (allowCustomSelectedItem only).
    static constexpr int CUSTOM_SELECTED_ITEM = -3;
    // "rollOver" → "itemRollOver", "rollOut" → "itemRollOut"; made on first use.
    static Ref<DynamicObject> _ajc_TYPE_MAP;
    static Ref<DynamicObject> get_TYPE_MAP();
    static Ref<DynamicObject> set_TYPE_MAP(const Ref<DynamicObject>& value);

    // ---- Properties ----
    // Moves the collection listener; even the same provider again re-checks the selection.
    ICollection* set_dataProvider(ICollection* value) override;
    // A new layout inherits virtual layout when it is on.
    LayoutBase* set_layout(LayoutBase* value) override;

    const String& get_labelField() const { return _labelField; }
    virtual String set_labelField(const String& value);
    Ref<Function> get_labelFunction() const { return _labelFunction; }
    virtual Ref<Function> set_labelFunction(const Ref<Function>& value);

    bool get_requireSelection() const { return _requireSelection; }
    // Turning it off acts only at the next request.
    virtual bool set_requireSelection(bool value);

    // The pending request while there is one.
    virtual int get_selectedIndex();
    // A request without change events.
    virtual int set_selectedIndex(int value);
    bool allowCustomSelectedItem = false;
    // A true flag marks the request as the user's; false never clears that mark.
    void setSelectedIndex(int index, bool changeFlag = false);

    // The pending item while there is one.
    Dynamic get_selectedItem();
    Dynamic set_selectedItem(const Dynamic& value);
    // Only an equal item already pending is ignored: the selected item again is resolved anew.
    void setSelectedItem(const Dynamic& item, bool changeFlag = false);

    // The layout's flag when there is a layout.
    virtual bool get_useVirtualLayout();
    virtual bool set_useVirtualLayout(bool value);

    // ---- Properties pass ----
    void commitProperties() override;
    void updateRendererLabelProperty(int itemIndex);

    // ---- Skin parts ----
    void partAdded(const String& partName, const Dynamic& instance) override;
    void partRemoved(const String& partName, const Dynamic& instance) override;

    // ---- Renderers and labels ----
    // The selected look first (on whatever renderer holds the index), then the base fill.
    IItemRenderer* updateRenderer(IItemRenderer* renderer, int itemIndex, const Dynamic& data) override;
    // Function, else string item, else XML attribute or children, else field; " " for null.
    String itemToLabel(const Dynamic& item) override;
    // Sets the look of the renderer that shows the index, if any.
    void itemSelected(int index, bool selected);
    virtual bool isItemIndexSelected(int index);

    // ---- Selection ----
    // Validates and applies the proposal; false when it was refused.
    virtual bool commitSelection(bool dispatchChangedEvents = true);
    // Moves the proposal when there is one, else the committed index; never dispatches.
    virtual void adjustSelection(int newIndex, bool add = false);
    virtual void itemAdded(int index);
    virtual void itemRemoved(int index);

    // ---- Handlers ----
    virtual void dataGroup_rendererAddHandler(RendererExistenceEvent* event);
    virtual void dataGroup_rendererRemoveHandler(RendererExistenceEvent* event);
    // Built only when the list listens for the list event.
    void item_mouseEventHandler(MouseEvent* event);
    void dispatchListEvent(MouseEvent* event, const String& type, IItemRenderer* renderer);
    virtual void dataProvider_collectionChangeHandler(CollectionEvent* event);

protected:
    // A new provider is being taken in: single additions and removals leave the selection.
    bool doingWholesaleChanges = false;
    bool _requireSelection = false;
    int _proposedSelectedIndex = NO_PROPOSED_SELECTION;
    int _selectedIndex = NO_SELECTION;
    // The pending request comes from the user: its commit sends "changing" and "change".
    bool dispatchChangeAfterSelection = false;
    Dynamic _pendingSelectedItem;
    // A collection change moved the selection: "valueCommit" is owed.
    bool selectedIndexAdjusted = false;

private:
    // Wins over the field.
    Ref<Function> _labelFunction;
    bool _useVirtualLayout = false;

    bool dataProviderChanged = false;
    String _labelField = "label";
    bool labelFieldOrFunctionChanged = false;
    bool requireSelectionChanged = false;
    // Null: no item pending; else whether the pending item is not null.
    Dynamic undefinedBool;
    // The custom item while the index is CUSTOM_SELECTED_ITEM.
    Dynamic _selectedItem;
};
