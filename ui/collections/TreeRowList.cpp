/*
 * Keeps a row array, one key per row and a count per key in step. Readers see the logical view,
 * which leaves out the hidden window, while physInsert and physErase work on raw positions. The
 * edits settle the window before they sync the keys, so raw and logical positions agree when they
 * start. insertEach and removeEach report row by row from inside a window; when a listener's call
 * settles it, they finish with insertAt or removeAt.
 */
#include "ui/collections/TreeRowList.h"
#include <algorithm>

TreeRowList::TreeRowList(KeyFn key) : _key(key), _rows(make<Array>()) {}

Dynamic TreeRowList::at(int index) const {
    if (index < 0 || index >= length()) return Dynamic();
    // Rows from the window's start on lie behind it: with _hideStart 3 and _hideCount 2, logical
    // row 3 is element 5.
    size_t i = size_t(index) + (index >= _hideStart ? size_t(_hideCount) : 0);
    return _rows->items[i];
}

void TreeRowList::syncKeys() const {
    if (_keys.size() != _rows->items.size()) rebuildKeys();
}

void TreeRowList::rebuildKeys() const {
    const auto& items = _rows->items;
    _keys.clear();
    _keyCount.clear();
    _keys.reserve(items.size());
    for (const Dynamic& d : items) {
        const void* k = _key(d);
        _keys.push_back(k);
        if (k) ++_keyCount[k];
    }
}

void TreeRowList::physInsert(size_t at, const std::vector<Dynamic>& items) {
    std::vector<const void*> keys;
    keys.reserve(items.size());
    for (const Dynamic& d : items) {
        const void* k = _key(d);
        keys.push_back(k);
        if (k) ++_keyCount[k];
    }
    _rows->items.insert(_rows->items.begin() + long(at), items.begin(), items.end());
    _keys.insert(_keys.begin() + long(at), keys.begin(), keys.end());
    _hint = at;
}

void TreeRowList::physErase(size_t at, size_t n) {
    for (size_t i = at; i < at + n; ++i) {
        // Rows without a key hold null here, which is never counted, so the lookup misses and they
        // are passed over.
        auto it = _keyCount.find(_keys[i]);
        if (it != _keyCount.end() && --it->second == 0) _keyCount.erase(it);
    }
    _rows->items.erase(_rows->items.begin() + long(at), _rows->items.begin() + long(at + n));
    _keys.erase(_keys.begin() + long(at), _keys.begin() + long(at + n));
    _hint = at;
}

int TreeRowList::indexOfKey(const void* key) const {
    if (!key) return -1;
    syncKeys();
    auto counted = _keyCount.find(key);
    if (counted == _keyCount.end()) return -1;
    const void* const* k = _keys.data();
    size_t n = _keys.size();
    if (counted->second == 1) {
        // The one row with this key: search from the hint on, then from the top.
        size_t from = std::min(_hint, n);
        // With the hint at 6 and 10 elements, 6 to 9 are tried first, then 0 to 5.
        for (size_t pass = 0; pass < 2; ++pass) {
            size_t begin = pass ? 0 : from, end = pass ? from : n;
            for (size_t i = begin; i < end; ++i) {
                if (k[i] != key) continue;
                // The key's only holder is hidden, so for the caller the row does not exist and
                // searching on is pointless.
                if (hiddenAt(i)) return -1;
                _hint = i;
                return physicalToLogical(i);
            }
        }
        return -1;
    }
    // Several rows: the first one counts.
    for (size_t i = 0; i < n; ++i) {
        if (k[i] != key || hiddenAt(i)) continue;
        _hint = i;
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
    // The window's positions refer to the old array, so it is settled before the array is
    // replaced.
    settle();
    _rows = value ? value : make<Array>();
    _hint = 0;
    rebuildKeys();
}

void TreeRowList::settle() {
    if (!_window) return;
    // Hidden rows are either not yet reported as added or already reported as removed, so erasing
    // them turns the array into exactly what listeners have been told.
    physErase(size_t(_hideStart), size_t(_hideCount));
    _hideCount = 0;
    _window = 0;
}

void TreeRowList::insertAt(int index, const Dynamic& item) {
    settle();
    syncKeys();
    index = std::clamp(index, 0, length());
    physInsert(size_t(index), {item});
}

void TreeRowList::removeAt(int index) {
    settle();
    syncKeys();
    if (index < 0 || index >= length()) return;
    physErase(size_t(index), 1);
}

void TreeRowList::insertEach(int location, std::vector<Dynamic> items, const Report& report) {
    settle();
    syncKeys();
    location = std::clamp(location, 0, length());
    size_t n = items.size();
    physInsert(size_t(location), items);

    // A listener may start a report loop of its own, so each loop takes a new number: comparing it
    // with _window reveals both a settled window and one taken over.
    unsigned self = ++_windowSerial;
    _window = self;
    // Inserting 3 rows at 2 into 5 gives 8 elements with 2 to 4 hidden, so the length still reads
    // 5; at the first report it is 6.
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
        // The window has shrunk to nothing by now, so there is nothing to erase and only its
        // ownership is given up.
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
        // Vanished rows stay in the array until the window is settled, so the next one is k
        // further on, though each is reported at location. The local copy keeps the item alive if
        // a listener settles the window during the report.
        Dynamic item = _rows->items[size_t(location + k)];
        // The row vanishes: the window takes it.
        ++_hideCount;
        report(location, item);
        ++k;
        if (_window != self) break;
    }
    if (_window == self) {
        // One erase takes out all the reported rows, moving the tail once.
        settle();
        return;
    }
    // The rows already reported have left the array, so the next one now stands at location
    // itself; the length is checked each time because listeners may have removed rows too.
    for (; k < n && location < length(); ++k) {
        Dynamic item = at(location);
        removeAt(location);
        report(location, item);
    }
}
