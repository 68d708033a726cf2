#include "ui/collections/TreeRowList.h"
#include <algorithm>

TreeRowList::TreeRowList(KeyFn key) : _key(key), _rows(make<Array>()) {}

Dynamic TreeRowList::at(int index) const {
    if (index < 0 || index >= length()) return Dynamic();
    size_t i = size_t(index) + (index >= _hideStart ? size_t(_hideCount) : 0);
    return _rows->items[i];
}

void TreeRowList::syncKeys() const {
    const auto& items = _rows->items;
    if (_keys.size() == items.size()) return;
    _keys.clear();
    _keys.reserve(items.size());
    for (const Dynamic& d : items) _keys.push_back(_key(d));
}

int TreeRowList::indexOfKey(const void* key) const {
    if (!key) return -1;
    syncKeys();
    const void* const* k = _keys.data();
    size_t n = _keys.size();
    size_t hideBegin = size_t(_hideStart), hideEnd = hideBegin + size_t(_hideCount);
    for (size_t i = 0; i < n; ++i) {
        if (k[i] != key) continue;
        if (i >= hideBegin && i < hideEnd) continue;
        return physicalToLogical(i);
    }
    return -1;
}

int TreeRowList::indexOfStrict(const Dynamic& item) const {
    if (item.isReference()) {
        // References are keyed by their object; values have no key and are compared.
        const void* key = _key(item);
        if (key) return indexOfKey(key);
    }
    int n = length();
    for (int i = 0; i < n; ++i)
        if (Dynamic::strictEquals(at(i), item)) return i;
    return -1;
}

int TreeRowList::indexOfLoose(const Dynamic& item) const {
    int n = length();
    for (int i = 0; i < n; ++i)
        if (Dynamic::looseEquals(at(i), item)) return i;
    return -1;
}

Ref<Array> TreeRowList::array() {
    settle();
    return _rows;
}

void TreeRowList::assign(const Ref<Array>& value) {
    settle();
    _rows = value ? value : make<Array>();
    _keys.clear();
    syncKeys();
}

void TreeRowList::settle() {
    if (!_window) return;
    auto& items = _rows->items;
    auto begin = items.begin() + _hideStart;
    items.erase(begin, begin + _hideCount);
    _keys.erase(_keys.begin() + _hideStart, _keys.begin() + _hideStart + _hideCount);
    _hideCount = 0;
    _window = 0;
}

void TreeRowList::insertAt(int index, const Dynamic& item) {
    settle();
    syncKeys();
    index = std::clamp(index, 0, length());
    _rows->items.insert(_rows->items.begin() + index, item);
    _keys.insert(_keys.begin() + index, _key(item));
}

void TreeRowList::removeAt(int index) {
    settle();
    syncKeys();
    if (index < 0 || index >= length()) return;
    _rows->items.erase(_rows->items.begin() + index);
    _keys.erase(_keys.begin() + index);
}

void TreeRowList::insertEach(int location, std::vector<Dynamic> items, const Report& report) {
    settle();
    syncKeys();
    location = std::clamp(location, 0, length());
    size_t n = items.size();
    std::vector<const void*> keys;
    keys.reserve(n);
    for (const Dynamic& d : items) keys.push_back(_key(d));
    _rows->items.insert(_rows->items.begin() + location, items.begin(), items.end());
    _keys.insert(_keys.begin() + location, keys.begin(), keys.end());

    unsigned self = ++_windowSerial;
    _window = self;
    _hideStart = location;
    _hideCount = int(n);
    size_t k = 0;
    while (k < n) {
        // Row k appears: the window loses its first row.
        ++_hideStart;
        --_hideCount;
        report(location + int(k), items[k]);
        ++k;
        if (_window != self) break;
    }
    if (_window == self) {
        _window = 0;
        return;
    }
    // A listener settled the window: the rows not yet reported have left the array.
    for (; k < n; ++k) {
        int at = location + int(k);
        insertAt(at, items[k]);
        report(at, items[k]);
    }
}

void TreeRowList::removeEach(int location, int count, const Report& report) {
    settle();
    syncKeys();
    if (location < 0) return;
    int n = std::min(count, length() - location);
    if (n <= 0) return;
    unsigned self = ++_windowSerial;
    _window = self;
    _hideStart = location;
    _hideCount = 0;
    int k = 0;
    while (k < n) {
        Dynamic item = _rows->items[size_t(location + k)];
        // The row vanishes: the window takes it.
        ++_hideCount;
        report(location, item);
        ++k;
        if (_window != self) break;
    }
    if (_window == self) {
        settle();
        return;
    }
    for (; k < n && location < length(); ++k) {
        Dynamic item = at(location);
        removeAt(location);
        report(location, item);
    }
}
