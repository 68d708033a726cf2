/*
 * Changes the wrapped array in place and tells listeners afterwards. The index-based changes share
 * one order: check the range, close the gap, change the array, then dispatch, so a listener sees
 * the finished state and a bad index changes nothing. _source is never null, because the
 * constructor, set_source and replaceAll each put an empty array in place of null. Only replaceAll
 * opens a gap; code that uses an index directly on the items must call closeGap first or go
 * through physical.
 */
#include "ui/collections/ArrayCollection.h"
#include "kit/display/Error.h"
#include "runtime/ClassBuilder.h"
#include "ui/events/CollectionEvent.h"
#include "ui/events/CollectionEventKind.h"

ArrayCollection::ArrayCollection(const Ref<Array>& source)
    : eventDispatcher(make<EventDispatcher>(this)), _source(source ? source : make<Array>()) {}

bool ArrayCollection::heard() const { return eventDispatcher->hasEventListener(CollectionEvent::COLLECTION_CHANGE); }

// Does not return, and callers rely on that: the code after a range check uses the index without
// another test.
void ArrayCollection::rangeError(int index) {
    RangeError::raise("索引:\"" + std::to_string(index) + "\"超出集合元素索引范围");
}

// Start and count are both cut to the array's present size, as the array may have been shortened
// directly. With a gap of 3 at 2 and only 4 items left, 2 are erased. _gapAt keeps its old value,
// which means nothing while _gapSize is 0.
void ArrayCollection::closeGap() {
    if (_gapSize == 0) return;
    auto& items = _source->items;
    auto from = items.begin() + std::min<ptrdiff_t>(_gapAt, ptrdiff_t(items.size()));
    items.erase(from, from + std::min<ptrdiff_t>(_gapSize, items.end() - from));
    _gapSize = 0;
}

Ref<Array> ArrayCollection::get_source() {
    closeGap();
    return _source;
}

Ref<Array> ArrayCollection::set_source(const Ref<Array>& value) {
    // The gap belongs to the old array, whose holder may still use it; left open, its numbers
    // would be applied to the new one.
    closeGap();
    _source = value ? value : make<Array>();
    dispatchCoEvent(CollectionEventKind::RESET);
    return _source;
}

void ArrayCollection::refresh() { dispatchCoEvent(CollectionEventKind::REFRESH); }

bool ArrayCollection::contains(const Dynamic& item) { return getItemIndex(item) != -1; }

void ArrayCollection::checkIndex(int index) {
    if (index < 0 || index >= get_length()) rangeError(index);
}

int ArrayCollection::get_length() { return _source->length() - _gapSize; }

void ArrayCollection::addItem(const Dynamic& item) { addItemAt(item, get_length()); }

void ArrayCollection::addItemAt(const Dynamic& item, int index) {
    if (index < 0 || index > get_length()) rangeError(index);
    closeGap();
    auto& items = _source->items;
    items.insert(items.begin() + index, item);
    // Asking heard() here saves building the item array when nobody listens; dispatchCoEvent asks
    // again for its other callers.
    if (heard()) dispatchCoEvent(CollectionEventKind::ADD, index, -1, Array::of({item}));
}

Dynamic ArrayCollection::getItemAt(int index) { return index < 0 ? Dynamic() : _source->get(physical(index)); }

int ArrayCollection::getItemIndex(const Dynamic& item) {
    const auto& items = _source->items;
    const int length = get_length();
    // With a gap of 3 at index 2, index 1 reads slot 1 and index 2 reads slot 5.
    for (int i = 0; i < length; ++i)
        if (Dynamic::looseEquals(items[size_t(physical(i))], item)) return i;
    return -1;
}

// With duplicates, the event names the first loosely equal element, which need not be the one that
// changed.
void ArrayCollection::itemUpdated(const Dynamic& item) {
    int index = getItemIndex(item);
    if (index != -1) dispatchCoEvent(CollectionEventKind::UPDATE, index, -1, Array::of({item}));
}

void ArrayCollection::removeAll() {
    closeGap();
    // Copied before the clear, since the event must still hold the items.
    Ref<Array> removed = make<Array>(_source->items);
    _source->items.clear();
    dispatchCoEvent(CollectionEventKind::REMOVE, 0, -1, removed);
}

Dynamic ArrayCollection::removeItemAt(int index) {
    checkIndex(index);
    closeGap();
    auto& items = _source->items;
    Dynamic removed = items[size_t(index)];
    items.erase(items.begin() + index);
    if (heard()) dispatchCoEvent(CollectionEventKind::REMOVE, index, -1, Array::of({removed}));
    return removed;
}

Dynamic ArrayCollection::replaceItemAt(const Dynamic& item, int index) {
    checkIndex(index);
    closeGap();
    Dynamic old = _source->items[size_t(index)];
    _source->items[size_t(index)] = item;
    if (heard()) dispatchCoEvent(CollectionEventKind::REPLACE, index, -1, Array::of({item}), Array::of({old}));
    return old;
}

void ArrayCollection::replaceAll(const Ref<Array>& value) {
    Ref<Array> next = value ? value : make<Array>();
    // Both lengths once, at the start; a listener that changes the collection meanwhile
    // meets the range checks.
    closeGap();
    int n = next->length();
    int m = get_length();
    // With five items and n = 2, the steps take slots 2, 3 and 4 and each one reports location 2,
    // as if removeItemAt(2) had run three times.
    for (int k = n; k < m; ++k) {
        // removeItemAt(n), with the item taken into the gap instead of shifting the tail.
        checkIndex(n);
        // Only one gap can be recorded. If a listener's call has closed it, _gapSize is 0 and a
        // new one starts at n.
        if (_gapSize > 0 && _gapAt != n) closeGap();
        _gapAt = n;
        Dynamic removed = _source->items[size_t(n + _gapSize)];
        // Counted before the event, so listeners already see the shorter length.
        ++_gapSize;
        if (heard()) dispatchCoEvent(CollectionEventKind::REMOVE, n, -1, Array::of({removed}));
    }
    closeGap();
    // From 2 items to 4, indices 0 and 1 are replaced, then 2 and 3 are appended.
    for (int i = 0; i < n; ++i) {
        if (i < m) replaceItemAt(next->get(i), i);
        else addItemAt(next->get(i), i);
    }
    // No event here: the steps above have already announced the contents.
    _source = next;
}

// Moving 0 to 2 in a, b, c, d gives b, c, a, d. The highest newIndex, length - 1, equals the
// shortened length and so appends. Equal indices still send an event.
Dynamic ArrayCollection::moveItemAt(int oldIndex, int newIndex) {
    checkIndex(oldIndex);
    checkIndex(newIndex);
    closeGap();
    auto& items = _source->items;
    Dynamic moved = items[size_t(oldIndex)];
    items.erase(items.begin() + oldIndex);
    items.insert(items.begin() + newIndex, moved);
    dispatchCoEvent(CollectionEventKind::MOVE, newIndex, oldIndex, Array::of({moved}));
    return moved;
}

void ArrayCollection::dispatchCoEvent(const String& kind, int location, int oldLocation, const Ref<Array>& items,
                                      const Ref<Array>& oldItems) {
    // Nobody to tell: a collection that is not shown changes without making events.
    if (!heard()) return;
    eventDispatcher->dispatchEvent(make<CollectionEvent>(CollectionEvent::COLLECTION_CHANGE, false, false, kind,
                                                         location, oldLocation, items, oldItems));
}

RT_REGISTER_CLASS(ArrayCollection, "org.zavevuzo.kivUI.collections.ArrayCollection", Object) {
    b.ctor<Ref<Array>>({Dynamic()}, CtorNulls::TakeDefault);
    b.implements(ICollection::staticClass());
    RT_PROP(source);
    RT_METHOD(refresh);
    RT_METHOD(contains);
    RT_METHOD(checkIndex);
    RT_GETTER(length);
    RT_METHOD(addItem);
    RT_METHOD(addItemAt);
    RT_METHOD(getItemAt);
    RT_METHOD(getItemIndex);
    RT_METHOD(itemUpdated);
    RT_METHOD(removeAll);
    RT_METHOD(removeItemAt);
    RT_METHOD(replaceItemAt);
    RT_METHOD(replaceAll);
    RT_METHOD(moveItemAt);
    // These defaults repeat those in the header's declaration and have to change together with
    // them.
    RT_METHOD(dispatchCoEvent, {Dynamic(-1), Dynamic(-1), Dynamic(), Dynamic()});
    RT_FIELD(eventDispatcher);
    RT_METHOD(addEventListener, {Dynamic(false), Dynamic(0), Dynamic(false)});
    RT_METHOD(removeEventListener, {Dynamic(false)});
    RT_METHOD(dispatchEvent);
    RT_METHOD(hasEventListener);
    RT_METHOD(willTrigger);
}
