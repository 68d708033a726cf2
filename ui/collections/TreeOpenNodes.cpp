/*
 * Answers membership from a count per key and scans the array only for positions and for items
 * without a key. Lookups and edits first pass through sync, which takes a changed array length as
 * the sign of an outside edit and then recounts; each edit made here updates array, counts and
 * counted length together.
 */
#include "ui/collections/TreeOpenNodes.h"

TreeOpenNodes::TreeOpenNodes(TreeRowList::KeyFn key) : _key(key), _items(make<Array>()) {}

void TreeOpenNodes::sync() {
    if (_counted == _items->items.size()) return;
    _counts.clear();
    for (const Dynamic& d : _items->items)
        if (const void* k = _key(d)) ++_counts[k];
    _counted = _items->items.size();
}

Ref<Array> TreeOpenNodes::array() {
    sync();
    return _items;
}

Ref<Array> TreeOpenNodes::copy() { return make<Array>(_items->items); }

void TreeOpenNodes::assignCopy(const Ref<Array>& value) {
    assign(value ? make<Array>(value->items) : nullptr);
}

void TreeOpenNodes::assign(const Ref<Array>& value) {
    _items = value ? value : make<Array>();
    // No array has this length, so sync recounts even when the new array is as long as the old
    // one.
    _counted = size_t(-1);
    sync();
}

bool TreeOpenNodes::hasKey(const void* key) {
    sync();
    return key && _counts.count(key) != 0;
}

bool TreeOpenNodes::has(const Dynamic& item) {
    if (const void* k = _key(item)) return hasKey(k);
    return indexOf(item) != -1;
}

int TreeOpenNodes::indexOf(const Dynamic& item) {
    sync();
    const void* k = _key(item);
    if (k && !_counts.count(k)) return -1;
    const auto& items = _items->items;
    for (size_t i = 0; i < items.size(); ++i) {
        if (k ? _key(items[i]) == k : Dynamic::strictEquals(items[i], item)) return int(i);
    }
    return -1;
}

void TreeOpenNodes::add(const Dynamic& item) {
    sync();
    _items->items.push_back(item);
    if (const void* k = _key(item)) ++_counts[k];
    _counted = _items->items.size();
}

void TreeOpenNodes::removeAt(int index) {
    sync();
    auto& items = _items->items;
    if (index < 0 || size_t(index) >= items.size()) return;
    if (const void* k = _key(items[size_t(index)])) {
        auto it = _counts.find(k);
        // An item added twice has count 2 and stays open after one removal; the key must leave the
        // map at 0, because lookups only ask whether it is present.
        if (it != _counts.end() && --it->second == 0) _counts.erase(it);
    }
    items.erase(items.begin() + index);
    _counted = items.size();
}
