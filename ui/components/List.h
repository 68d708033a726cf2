#pragma once
// The list control: the list base plus an optional multiple selection (selectedIndices,
// selectedItems), selection by presses on the rows (ctrl toggles, shift selects a range
// from the last committed index), and "itemClick" for a press and release on the same row.
// It has no keyboard handling: keys reach it only as the modifiers of presses. Virtual
// layout is on by default.
#include <cstdint>
#include <vector>
#include "kit/events/MouseEvent.h"
#include "runtime/Containers.h"
#include "ui/components/Scroller.h"
#include "ui/components/supportClasses/ListBase.h"

class List : public ListBase {
    RT_CLASS(List)
public:
    List();

    // ---- Fields (reflection order) ----
    // The skin part "scroller"; the list itself does not read it.
    Ref<Scroller> scroller;

    // The default renderer class unless one is set.
    void createChildren() override;
    Dynamic get_hostComponentKey() override;
    bool get_useVirtualLayout() override { return ListBase::get_useVirtualLayout(); }
    bool set_useVirtualLayout(bool value) override { return ListBase::set_useVirtualLayout(value); }

    bool get_allowMultipleSelection() const { return _allowMultipleSelection; }
    bool set_allowMultipleSelection(bool value) { return _allowMultipleSelection = value; }
    bool get_needCtrlDownMultipleSelection() const { return _needCtrlDownMultipleSelection; }
    bool set_needCtrlDownMultipleSelection(bool value) { return _needCtrlDownMultipleSelection = value; }

    // The request while there is one, else the committed vector itself.
    Ref<VectorInt> get_selectedIndices();
    Ref<VectorInt> set_selectedIndices(const Ref<VectorInt>& value);
    // The first requested index while a vector is pending.
    int get_selectedIndex() override;
    // Empty without a data provider.
    Ref<VectorObject> get_selectedItems();
    // An item not in the provider, or no provider, empties the request.
    Ref<VectorObject> set_selectedItems(const Ref<VectorObject>& value);
    // Never compared with the current selection; null becomes empty.
    void setSelectedIndices(const Ref<VectorInt>& indices, bool changeFlag = false);

    // ---- Commit ----
    void commitProperties() override;
    bool commitSelection(bool dispatchChangedEvents = true) override;
    // The indices inside the data provider, in order.
    Ref<VectorInt> isValidIndex(const Ref<VectorInt>& indices);
    // Only the rows whose state changes are touched.
    void commitMultipleSelection();
    bool isItemIndexSelected(int index) override;

    // ---- Renderers and upkeep ----
    void dataGroup_rendererAddHandler(RendererExistenceEvent* event) override;
    void dataGroup_rendererRemoveHandler(RendererExistenceEvent* event) override;
    void itemAdded(int index) override;
    void itemRemoved(int index) override;
    void adjustSelection(int newIndex, bool add = false) override;
    // The first index, -1 for null or empty.
    int getFirstItemValue(const Ref<VectorInt>& indices);

    // ---- Presses ----
    // Without it releases are not followed and no "itemClick" comes.
    bool captureItemRenderer = true;
    // The renderer under the last press while its release is awaited (a lookup).
    WeakRef<Object> mouseDownItemRenderer;
    virtual void item_mouseDownHandler(MouseEvent* event);
    // The toggle and the range read the committed selection; the anchor stays last.
    Ref<VectorInt> calculateSelectedIndices(int index, bool shift, bool ctrl);
    void item_mouseUpHandler(MouseEvent* event);
    // Any release on the stage, or the pointer leaving it, ends the press.
    void stage_mouseUpHandler(Event* event);

    // Reflection of the weak field.
    Ref<Object> get_mouseDownItemRenderer() const { return mouseDownItemRenderer.lock(); }
    void set_mouseDownItemRenderer(Object* value) { mouseDownItemRenderer.reset(value); }

private:
    bool _allowMultipleSelection = false;
    // True: a plain press selects one row and ctrl toggles; false: every press toggles.
    bool _needCtrlDownMultipleSelection = true;
    // Committed, never null. The vector itself is handed out and kept: changes made to it
    // from outside are not seen by the selected-row lookup until the next commit.
    Ref<VectorInt> _selectedIndices;
    // Requested; null when there is no request.
    Ref<VectorInt> _proposedSelectedIndices;

    // Membership of _selectedIndices by index (a byte per row up to the largest), rebuilt
    // only when the committed vector is another one.
    std::vector<uint8_t> selectedMask;
    const VectorInt* selectedMaskOf = nullptr;
    void setCommitted(const Ref<VectorInt>& indices);
    bool committedHas(int index);
    static std::vector<uint8_t> maskOf(const std::vector<int>& indices);
};
