#pragma once
// A container that shows exactly one of its elements, the selected one; the others are
// hidden and left out of layout, and an element joins the display list only when it is
// first selected (or at once with createAllChildren). The stack is also a read-only
// collection of its elements' names, so a tab bar can take it as its data: it follows
// "IndexChanged" and selects pages with setSelectedIndex(index, false).
#include "ui/collections/ICollection.h"
#include "ui/components/Group.h"
#include "ui/core/IViewStack.h"

class ViewStack : public Group, public virtual IViewStack, public virtual ICollection {
    RT_CLASS(ViewStack)
public:
    ViewStack();

    // Marks that no selection change is pending.
    static constexpr int NO_PROPOSED_SELECTION = -2;

    // ---- Fields (reflection order) ----
    int proposedSelectedIndex = NO_PROPOSED_SELECTION;

    // ---- Layout: always the absolute layout of the constructor ----
    LayoutBase* get_layout() override { return Group::get_layout(); }
    // Ignored.
    LayoutBase* set_layout(LayoutBase* value) override { return value; }

    // ---- Selection ----
    bool get_createAllChildren() { return _createAllChildren; }
    // True puts every deferred element into the display list (still hidden); false takes
    // none out.
    bool set_createAllChildren(bool value);
    // The element at selectedIndex, null outside the elements.
    ElementRef get_selectedChild() override;
    // Selects a child of the stack; anything else is ignored.
    IVisualElement* set_selectedChild(IVisualElement* value) override;
    // The pending request while there is one.
    int get_selectedIndex() override;
    int set_selectedIndex(int value) override;
    // "valueCommit" at once for a new request; "IndexChanged" after the commit only when
    // some request since the last commit asked to notify.
    void setSelectedIndex(int value, bool notifyListeners = true);
    // An index outside the elements clears the selection.
    void commitSelection(int newIndex);

    // ---- The collection of element names ----
    int get_length() override { return get_numElements(); }
    // The element's name; RangeError outside the elements.
    Dynamic getItemAt(int index) override;
    int getItemIndex(const Dynamic& item) override;
    void dispatchCoEvent(const String& kind, int location = -1, int oldLocation = -1,
                         const Ref<Array>& items = nullptr, const Ref<Array>& oldItems = nullptr);

    // ---- Overrides ----
    void commitProperties() override;
    // Replaces the group's hook: the element joins the display list only when created
    // at once, and starts hidden.
    void elementAdded(IVisualElement* element, int index, bool notifyListeners = true) override;
    // The element leaves visible and in layout, usable elsewhere.
    void elementRemoved(IVisualElement* element, int index, bool notifyListeners = true) override;

    // The kit's event-dispatcher interface, as the group has it.
    void addEventListener(const String& type, const Ref<Function>& listener, bool useCapture = false,
                          int priority = 0, bool useWeakReference = false) override;
    void removeEventListener(const String& type, const Ref<Function>& listener, bool useCapture = false) override;
    bool dispatchEvent(const Ref<Event>& event) override { return Group::dispatchEvent(event); }
    bool hasEventListener(const String& type) override { return Group::hasEventListener(type); }
    bool willTrigger(const String& type) override { return Group::willTrigger(type); }

    // Reflection of the weak field.
    Ref<Object> get__selectedChild() const { return _selectedChild.lock(); }
    void set__selectedChild(Object* value) { _selectedChild.reset(value); }

private:
    // The next properties pass dispatches "IndexChanged".
    bool notifyTabBar = false;
    bool _createAllChildren = false;
    // The element shown by the last valid commit: a lookup, the element list owns it.
    WeakRef<Object> _selectedChild;
    int _selectedIndex = -1;
    // The next properties pass puts the display children back into element order.
    bool childOrderingChanged = false;

    // The element left showing: an out-of-range commit clears _selectedChild but not the
    // old element's visibility, so the next valid commit must still hide it.
    WeakRef<Object> _shownChild;
    bool isOwnChild(DisplayObject* d) const;
    // Into the display list, or to its top when there already.
    void toTop(DisplayObject* d);
};
