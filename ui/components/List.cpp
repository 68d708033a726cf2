/*
 * Keeps the selection of rows in two stages. The vector setters, and presses in multiple mode,
 * only store a request in _proposedSelectedIndices and invalidate; commitProperties later runs
 * commitSelection, which filters the request, lets ListBase settle the single index and has
 * commitMultipleSelection update the rows and swap in the new vector. The first entry of a vector
 * serves as selectedIndex, so both must change together. When rows come or go, adjustSelection
 * shifts the indices and writes the committed state directly. Renderers get their press listeners
 * when added and lose them when removed.
 */
#include "ui/components/List.h"
#include <algorithm>
#include "kit/display/Stage.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/IVisualElement.h"
#include "ui/core/KivGlobals.h"
#include "ui/core/SkinPartUtil.h"
#include "ui/events/IndexChangeEvent.h"
#include "ui/events/UIEvent.h"

namespace {
constexpr const char* kItemRendererPath = "org.zavevuzo.kivUI.components.supportClasses.ItemRenderer";

Ref<VectorInt> vectorOf(std::vector<int> items) {
    auto v = make<VectorInt>();
    v->items = std::move(items);
    return v;
}

// A linear search that accepts null, meant for single lookups; loops over whole selections use the
// byte mask instead.
bool holds(const VectorInt* v, int index) {
    return v && std::find(v->items.begin(), v->items.end(), index) != v->items.end();
}
}  // namespace

// The vector must exist from construction on, because committedHas and commitMultipleSelection
// dereference it without a null check.
List::List() : _selectedIndices(make<VectorInt>()) { set_useVirtualLayout(true); }

void List::createChildren() {
    // The default goes in before the base creates its children. The class is looked up by name;
    // when none is registered under that path, the item renderer stays unset.
    if (!get_itemRenderer())
        if (ClassInfo* renderer = ClassRegistry::find(kItemRendererPath)) set_itemRenderer(renderer);
    ListBase::createChildren();
}

Dynamic List::get_hostComponentKey() { return Dynamic(List::staticClass()); }

// ---- Selected indices and items ----

void List::setCommitted(const Ref<VectorInt>& indices) {
    _selectedIndices = indices ? indices : make<VectorInt>();
    // Comparing addresses alone is not enough to spot a new vector, since a later one may be
    // allocated where a freed one was. Clearing the key forces a rebuild.
    selectedMaskOf = nullptr;
}

// One byte per row up to the largest index: {4, 1} gives five bytes with 1 and 4 set. Negative
// indices are skipped, and an empty list gives an empty mask.
std::vector<uint8_t> List::maskOf(const std::vector<int>& indices) {
    int top = -1;
    for (int i : indices) top = std::max(top, i);
    std::vector<uint8_t> mask(size_t(top + 1), 0);
    for (int i : indices)
        if (i >= 0) mask[size_t(i)] = 1;
    return mask;
}

// Builds the mask on the first question after a change, so asking about many rows costs one pass
// over the selection. An index beyond the mask counts as not selected.
bool List::committedHas(int index) {
    if (selectedMaskOf != _selectedIndices.get()) {
        selectedMask = maskOf(_selectedIndices->items);
        selectedMaskOf = _selectedIndices.get();
    }
    return index >= 0 && size_t(index) < selectedMask.size() && selectedMask[size_t(index)];
}

Ref<VectorInt> List::get_selectedIndices() { return _proposedSelectedIndices ? _proposedSelectedIndices : _selectedIndices; }

Ref<VectorInt> List::set_selectedIndices(const Ref<VectorInt>& value) {
    setSelectedIndices(value, false);
    return value;
}

int List::get_selectedIndex() {
    // An empty request is still a request: it answers NO_SELECTION here even while rows remain
    // committed.
    if (_proposedSelectedIndices) return getFirstItemValue(_proposedSelectedIndices);
    return ListBase::get_selectedIndex();
}

// Item k belongs to entry k of get_selectedIndices, so a pending request is already reflected
// before its commit.
Ref<VectorObject> List::get_selectedItems() {
    auto items = make<VectorObject>();
    ICollection* dp = get_dataProvider();
    Ref<VectorInt> indices = get_selectedIndices();
    if (!dp || !indices) return items;
    items->items.reserve(indices->items.size());
    for (int i : indices->items) items->items.push_back(dp->getItemAt(i));
    return items;
}

Ref<VectorObject> List::set_selectedItems(const Ref<VectorObject>& value) {
    auto indices = make<VectorInt>();
    ICollection* dp = get_dataProvider();
    if (value && !value->items.empty()) {
        if (dp) {
            for (const Dynamic& item : value->items) {
                int index = dp->getItemIndex(item);
                // One unknown item drops the whole request, not just that item. The empty vector
                // is still passed on below and so asks for no selection.
                if (index == -1) {
                    indices->items.clear();
                    break;
                }
                indices->items.push_back(index);
            }
            // Each index went to the front: the items' reverse order.
            std::reverse(indices->items.begin(), indices->items.end());
        }
    }
    // Because of the reversal the last item given becomes selectedIndex: items at rows 0, 1, 2 are
    // requested as {2, 1, 0}.
    setSelectedIndices(indices, false);
    return value;
}

void List::setSelectedIndices(const Ref<VectorInt>& indices, bool changeFlag) {
    // The flag is only raised here, never lowered: a later call without it, made before the
    // commit, does not cancel the pending CHANGE event.
    if (changeFlag) dispatchChangeAfterSelection = true;
    // Out-of-range indices are accepted at this point; commitSelection removes them against the
    // data provider of that moment.
    _proposedSelectedIndices = indices ? indices : make<VectorInt>();
    invalidateProperties();
}

int List::getFirstItemValue(const Ref<VectorInt>& indices) {
    return indices && !indices->items.empty() ? indices->items.front() : NO_SELECTION;
}

// ---- Commit ----

void List::commitProperties() {
    ListBase::commitProperties();
    // Tested after the base call, so a request already taken by a commit during that call is not
    // committed twice.
    if (_proposedSelectedIndices) commitSelection(true);
}

Ref<VectorInt> List::isValidIndex(const Ref<VectorInt>& indices) {
    // The result is a new vector, so the push in commitSelection does not alter the one the caller
    // passed in. Duplicates and order are kept.
    auto valid = make<VectorInt>();
    ICollection* dp = get_dataProvider();
    if (!dp || !indices) return valid;
    int length = dp->get_length();
    for (int v : indices->items)
        if (v >= 0 && v < length) valid->items.push_back(v);
    return valid;
}

// Turns the request into the committed selection. With three rows, a request of {5, 1, 2} is
// filtered to {1, 2}; in single mode only {1} is left. Either way 1 is what the base is asked to
// commit.
bool List::commitSelection(bool dispatchChangedEvents) {
    // The listeners called below may drop the last outside reference to this list.
    KeepAlive self(this);
    int oldIndex = _selectedIndex;
    if (_proposedSelectedIndices) {
        _proposedSelectedIndices = isValidIndex(_proposedSelectedIndices);
        if (!_allowMultipleSelection && !_proposedSelectedIndices->items.empty())
            _proposedSelectedIndices = vectorOf({_proposedSelectedIndices->items.front()});
        _proposedSelectedIndex = getFirstItemValue(_proposedSelectedIndices);
    }
    // The base is told not to dispatch, so that listeners run only after the vector and the rows
    // are up to date. If it refuses, the vector request is dropped with it.
    if (!ListBase::commitSelection(false)) {
        _proposedSelectedIndices = nullptr;
        return false;
    }
    int index = get_selectedIndex();
    // A selection made through the single index has no vector yet; it gets one here so that both
    // views agree.
    if (index > NO_SELECTION) {
        if (!_proposedSelectedIndices)
            _proposedSelectedIndices = vectorOf({index});
        else if (!holds(_proposedSelectedIndices.get(), index))
            _proposedSelectedIndices->push(index);
    }
    if (_proposedSelectedIndices) {
        // The base commit took the look off the old index; it may stay selected.
        if (holds(_proposedSelectedIndices.get(), oldIndex)) itemSelected(oldIndex, true);
        commitMultipleSelection();
    }
    if (dispatchChangedEvents) {
        // CHANGE goes out before VALUE_COMMIT, and only when a setter asked for it. It carries the
        // first index from before and after the commit.
        if (dispatchChangeAfterSelection) {
            dispatchEvent(make<IndexChangeEvent>(IndexChangeEvent::CHANGE, false, false, oldIndex, _selectedIndex));
            dispatchChangeAfterSelection = false;
        }
        dispatchEvent(make<UIEvent>(UIEvent::VALUE_COMMIT));
    }
    return true;
}

// Works out the difference between the two vectors: from {1, 2, 3} to {2, 4}, row 4 is added, rows
// 1 and 3 are removed and row 2 is left alone. Needs a non-null request, which commitSelection
// ensures.
void List::commitMultipleSelection() {
    std::vector<int> added, removed;
    const std::vector<int>& committed = _selectedIndices->items;
    const std::vector<int>& proposed = _proposedSelectedIndices->items;
    std::vector<uint8_t> will = maskOf(proposed);
    auto willHave = [&will](int i) { return i >= 0 && size_t(i) < will.size() && will[size_t(i)]; };
    if (!committed.empty() && !proposed.empty()) {
        for (int i : proposed)
            if (!committedHas(i)) added.push_back(i);
        for (int i : committed)
            if (!willHave(i)) removed.push_back(i);
    } else if (!committed.empty()) {
        removed = committed;
    } else if (!proposed.empty()) {
        added = proposed;
    }
    // The lists must be complete by now: the swap may free the old vector that committed refers
    // to. The mask made for the comparison is reused for the new vector, which saves a rebuild.
    setCommitted(_proposedSelectedIndices);
    selectedMask = std::move(will);
    selectedMaskOf = _selectedIndices.get();
    // The rows are told after the swap, so isItemIndexSelected already gives the new answer in
    // multiple mode if it is asked meanwhile.
    for (int i : removed) itemSelected(i, false);
    for (int i : added) itemSelected(i, true);
    _proposedSelectedIndices = nullptr;
}

bool List::isItemIndexSelected(int index) {
    if (_allowMultipleSelection) return committedHas(index);
    return ListBase::isItemIndexSelected(index);
}

// ---- Renderers and upkeep ----

void List::dataGroup_rendererAddHandler(RendererExistenceEvent* event) {
    ListBase::dataGroup_rendererAddHandler(event);
    auto* renderer = event ? dynamic_cast<DisplayObject*>(event->renderer.get()) : nullptr;
    if (!renderer) return;
    renderer->addEventListener(MouseEvent::MOUSE_DOWN, bindMethod(this, &List::item_mouseDownHandler));
    renderer->addEventListener(MouseEvent::MOUSE_UP, bindMethod(this, &List::item_mouseUpHandler));
}

void List::dataGroup_rendererRemoveHandler(RendererExistenceEvent* event) {
    ListBase::dataGroup_rendererRemoveHandler(event);
    auto* renderer = event ? dynamic_cast<DisplayObject*>(event->renderer.get()) : nullptr;
    if (!renderer) return;
    // The handler is bound anew here, so removal relies on bindMethod giving a listener that
    // matches the one added for the same object and method.
    renderer->removeEventListener(MouseEvent::MOUSE_DOWN, bindMethod(this, &List::item_mouseDownHandler));
    renderer->removeEventListener(MouseEvent::MOUSE_UP, bindMethod(this, &List::item_mouseUpHandler));
}

void List::itemAdded(int index) { adjustSelection(index, true); }

void List::itemRemoved(int index) { adjustSelection(index, false); }

void List::adjustSelection(int index, bool add) {
    KeepAlive self(this);
    auto next = make<VectorInt>();
    ICollection* dp = get_dataProvider();
    // Nothing to shift. Only when a selection is required and the provider holds exactly one item
    // is row 0 committed at once, with VALUE_COMMIT but no CHANGE.
    if (get_selectedIndex() == NO_SELECTION || doingWholesaleChanges) {
        if (dp && dp->get_length() == 1 && _requireSelection) {
            next->push(0);
            setCommitted(next);
            _selectedIndex = 0;
            dispatchEvent(make<UIEvent>(UIEvent::VALUE_COMMIT));
        }
        return;
    }
    int selected = get_selectedIndex();
    // A single index may be pending that the vector does not hold yet. It is committed first, or
    // the shift below would work on the wrong rows.
    if (selected >= 0 && !holds(get_selectedIndices().get(), selected)) commitSelection(true);
    Ref<VectorInt> current = get_selectedIndices();
    const std::vector<int> empty;
    const std::vector<int>& indices = current ? current->items : empty;
    next->items.reserve(indices.size());
    // A row inserted at 2 turns {4, 1} into {5, 1}; an index equal to the new row's moves up as
    // well.
    if (add) {
        for (int c : indices) next->push(c >= index ? c + 1 : c);
    } else if (indices.size() == 1 && index == get_selectedIndex() && _requireSelection) {
        // The only selected row went away although a selection is required, so row 0 takes over.
        // With no items left, next stays empty.
        if (dp && dp->get_length() > 0) {
            _proposedSelectedIndex = 0;
            invalidateProperties();
            // The proposal selects the new first row at the next pass.
            if (index == 0) return;
            next->push(0);
        }
    } else {
        // Removing row 2 turns {4, 2, 1} into {3, 1}: the removed row is dropped and those after
        // it close up.
        for (int c : indices) {
            if (c > index)
                next->push(c - 1);
            else if (c < index)
                next->push(c);
        }
    }
    setCommitted(next);
    _selectedIndex = getFirstItemValue(next);
    selectedIndexAdjusted = true;
    invalidateProperties();
}

// ---- Presses ----

void List::item_mouseDownHandler(MouseEvent* event) {
    if (!event || event->isDefaultPrevented()) return;
    Object* target = event->currentTarget.get();
    auto* renderer = dynamic_cast<IItemRenderer*>(target);
    // The row comes from the renderer itself when it is an IItemRenderer, else from the element's
    // place in the data group. Without either it stays NO_SELECTION.
    int row = NO_SELECTION;
    if (renderer)
        row = renderer->get_itemIndex();
    else if (dataGroup)
        row = dataGroup->getElementIndex(dynamic_cast<IVisualElement*>(target));
    if (!_allowMultipleSelection) {
        setSelectedIndex(row, true);
    } else {
        bool ctrl = _needCtrlDownMultipleSelection ? event->ctrlKey : true;
        setSelectedIndices(calculateSelectedIndices(row, event->shiftKey, ctrl), true);
    }
    if (!captureItemRenderer) return;
    // Stored as null when the pressed element is not an IItemRenderer; item_mouseUpHandler applies
    // the same rule, so the two sides compare alike.
    mouseDownItemRenderer.reset(renderer ? target : nullptr);
    // The release may happen outside the row, so the stage is watched too. Both listeners stay
    // until stage_mouseUpHandler takes them off.
    if (Stage* stage = KivGlobals::get_stage()) {
        auto handler = bindMethod(this, &List::stage_mouseUpHandler);
        stage->addEventListener(MouseEvent::MOUSE_UP, handler, false, 0, true);
        stage->addEventListener("mouseLeave", handler, false, 0, true);
    }
}

// The pressed row ends up first and so becomes selectedIndex, unless the press deselects it. A
// ctrl press on 5 with {3, 1} collects 3, 1, 5 and returns {5, 1, 3}. Shift takes precedence over
// ctrl and replaces the selection by a range.
Ref<VectorInt> List::calculateSelectedIndices(int index, bool shift, bool ctrl) {
    // Built in the order of the front insertions, then reversed once.
    std::vector<int> order;
    const std::vector<int>& committed = _selectedIndices->items;
    if (!shift) {
        if (!ctrl || committed.empty()) {
            order.push_back(index);
        } else if (committed.size() == 1 && committed.front() == index) {
            // Toggling off the only selected row leaves nothing, except when a selection is
            // required.
            if (_requireSelection) order.push_back(index);
        } else {
            order.reserve(committed.size() + 1);
            bool found = false;
            for (int c : committed) {
                if (c == index)
                    found = true;
                else
                    order.push_back(c);
            }
            if (!found) order.push_back(index);
        }
    } else {
        // The last committed entry is the anchor, or row 0 without one. From {5, 1, 3}, a shift
        // press on 1 collects 3, 2, 1 and returns {1, 2, 3}, so 3 is the anchor again next time.
        int anchor = committed.empty() ? 0 : committed.back();
        int step = anchor < index ? 1 : -1;
        order.reserve(size_t(std::abs(index - anchor)) + 1);
        // The loop ends only on reaching index, so step must point towards it. When anchor and
        // index are equal, it stops after one entry.
        for (int i = anchor;; i += step) {
            order.push_back(i);
            if (i == index) break;
        }
    }
    std::reverse(order.begin(), order.end());
    return vectorOf(std::move(order));
}

void List::item_mouseUpHandler(MouseEvent* event) {
    if (!event) return;
    Object* target = event->currentTarget.get();
    auto* renderer = dynamic_cast<IItemRenderer*>(target);
    Ref<Object> pressed = mouseDownItemRenderer.lock();
    // This has to run before stage_mouseUpHandler clears the pressed renderer. If that renderer
    // has been destroyed, the lock gives null and another renderer does not match.
    if ((renderer ? target : nullptr) != pressed.get()) return;
    dispatchListEvent(event, "itemClick", renderer);
}

void List::stage_mouseUpHandler(Event*) {
    if (Stage* stage = KivGlobals::get_stage()) {
        auto handler = bindMethod(this, &List::stage_mouseUpHandler);
        stage->removeEventListener(MouseEvent::MOUSE_UP, handler);
        stage->removeEventListener("mouseLeave", handler);
    }
    mouseDownItemRenderer.reset(nullptr);
}

// The default arguments in braces repeat those in the class declaration; change both together, or
// calls by name will behave differently from direct ones.
RT_REGISTER_CLASS(List, "org.zavevuzo.kivUI.components.List", ListBase) {
    RT_FIELD(scroller);
    RT_METHOD(createChildren);
    RT_GETTER(hostComponentKey);
    RT_ACCESSORS(useVirtualLayout);
    RT_PROP(allowMultipleSelection);
    RT_PROP(needCtrlDownMultipleSelection);
    RT_PROP_FIELD(selectedIndices);
    RT_FIELD(_proposedSelectedIndices);
    RT_METHOD(get_selectedIndex);
    RT_ACCESSORS(selectedItems);
    RT_METHOD(setSelectedIndices, {Dynamic(false)});
    RT_METHOD(commitProperties);
    RT_METHOD(commitSelection, {Dynamic(true)});
    RT_METHOD(isValidIndex);
    RT_METHOD(commitMultipleSelection);
    RT_METHOD(isItemIndexSelected);
    RT_METHOD(dataGroup_rendererAddHandler);
    RT_METHOD(dataGroup_rendererRemoveHandler);
    RT_METHOD(itemAdded);
    RT_METHOD(itemRemoved);
    RT_METHOD(adjustSelection, {Dynamic(false)});
    RT_METHOD(getFirstItemValue);
    RT_FIELD(captureItemRenderer);
    RT_PROP_ONLY(mouseDownItemRenderer);
    RT_METHOD(item_mouseDownHandler);
    RT_METHOD(calculateSelectedIndices);
    RT_METHOD(item_mouseUpHandler);
    RT_METHOD(stage_mouseUpHandler);
    SkinPartUtil::declareSkinParts(b.info(), {"scroller"});
}
