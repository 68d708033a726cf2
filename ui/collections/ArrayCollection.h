#pragma once
// The flat list collection: wraps one array of items (the caller's own array, never a
// copy) and announces every change made through it as a "collectionChange" event.
// Changes made to the array directly are announced only by refresh().
#include "kit/events/EventDispatcher.h"
#include "runtime/Containers.h"
#include "ui/collections/ICollection.h"

class ArrayCollection : public Object, public virtual ICollection {
    RT_CLASS(ArrayCollection)
public:
    // A null source becomes a new empty array.
    explicit ArrayCollection(const Ref<Array>& source = nullptr);

    // ---- Source ----
    // The live array, not a copy.
    Ref<Array> get_source();
    // Null becomes a new empty array; "reset".
    Ref<Array> set_source(const Ref<Array>& value);
    // "refresh": the array was changed from outside.
    void refresh();
    bool contains(const Dynamic& item);
    // RangeError 索引:"<index>"超出集合元素索引范围 unless 0 <= index < length.
    void checkIndex(int index);

    // ---- The collection protocol ----
    int get_length() override;
    // Index may equal the length (append); the range check comes before any change.
    void addItem(const Dynamic& item);
    void addItemAt(const Dynamic& item, int index);
    // Null outside the array.
    Dynamic getItemAt(int index) override;
    // First index whose element loosely equals the item, -1 when none.
    int getItemIndex(const Dynamic& item) override;
    // "update" for an item of the collection; nothing for any other.
    void itemUpdated(const Dynamic& item);
    // One "remove" at 0 with every item, also when empty.
    void removeAll();
    Dynamic removeItemAt(int index);
    Dynamic replaceItemAt(const Dynamic& item, int index);
    // Element steps ("remove", "replace", "add"), then the caller's array is kept.
    void replaceAll(const Ref<Array>& value);
    // Splice order: taken out, then inserted at newIndex of the shortened array; both
    // indices are checked against the length before the move.
    Dynamic moveItemAt(int oldIndex, int newIndex);
    void dispatchCoEvent(const String& kind, int location = -1, int oldLocation = -1,
                         const Ref<Array>& items = nullptr, const Ref<Array>& oldItems = nullptr);

    // ---- The kit's event-dispatcher interface, through eventDispatcher ----
    Ref<EventDispatcher> eventDispatcher;
    UI_EVENT_DISPATCHER_FORWARD_TO(eventDispatcher.get())

private:
    Ref<Array> _source;

    [[noreturn]] static void rangeError(int index);
    // Whether a change event would reach anybody; unheard ones are not made.
    bool heard() const;
    // While replaceAll takes the tail off one item at a time, the removed items stay in the
    // array as a gap of _gapSize slots from _gapAt, so that each step costs O(1) instead of
    // shifting the rest of the tail. The collection's own reads skip the gap; anything
    // else that touches the array (get_source included) closes it first.
    int _gapAt = 0;
    int _gapSize = 0;
    void closeGap();
    int physical(int index) const { return _gapSize > 0 && index >= _gapAt ? index + _gapSize : index; }
};
