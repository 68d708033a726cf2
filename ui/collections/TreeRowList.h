#pragma once
// The rows of a tree collection: the visible nodes in row order, held in the collection's
// own array, with an identity key per row so that finding a node is a scan of pointers.
//
// Opening or closing a node reports one "add" or "remove" per row, and each listener must
// see the rows changed up to its own row and not beyond. Splicing row by row would move the
// whole tail once per row; instead the array changes once and, while the reports run, a
// window of it is hidden from the logical view (length, at, the searches). Anything that
// needs the raw array or changes the rows meanwhile (a listener that opens another node)
// first settles the window, and the report loop goes on row by row from there.
//
// Finding a row by key starts where the last search or edit was (the next node opened is
// usually next to the last one) and counts each key, so a key held by one row needs no
// search from the top and a key held by none needs no search at all.
#include <functional>
#include <unordered_map>
#include <vector>
#include "runtime/Containers.h"

class TreeRowList {
public:
    // The identity of a row's item: a node pointer, or null for items without one.
    using KeyFn = const void* (*)(const Dynamic& item);
    using Report = std::function<void(int location, const Dynamic& item)>;

    explicit TreeRowList(KeyFn key);

    // ---- The logical view ----
    int length() const { return int(_rows->items.size()) - _hideCount; }
    // Null outside the rows.
    Dynamic at(int index) const;
    // First row whose key is key; -1 when none (or key is null).
    int indexOfKey(const void* key) const;
    // First row strictly equal to item (identity for objects).
    int indexOfStrict(const Dynamic& item) const;
    // First row loosely equal to item.
    int indexOfLoose(const Dynamic& item) const;

    // ---- The array itself ----
    // The rows' own array, the window settled first.
    Ref<Array> array();
    // Takes value as the rows (null: a new empty array).
    void assign(const Ref<Array>& value);

    // ---- Edits, each settling a pending window first ----
    // Inserts items from location on, calling report(location of the row, item) after each
    // row appears.
    void insertEach(int location, std::vector<Dynamic> items, const Report& report);
    // Removes up to count rows at location, calling report(location, item) after each row
    // vanishes.
    void removeEach(int location, int count, const Report& report);
    void insertAt(int index, const Dynamic& item);
    void removeAt(int index);

private:
    // Hidden rows leave the array; the loop that hid them goes on row by row.
    void settle();
    // Keys follow the array also after edits made to it from outside.
    void syncKeys() const;
    void rebuildKeys() const;
    // The array, its keys and their counts changed together.
    void physInsert(size_t at, const std::vector<Dynamic>& items);
    void physErase(size_t at, size_t n);
    bool hiddenAt(size_t i) const { return i >= size_t(_hideStart) && i < size_t(_hideStart) + size_t(_hideCount); }
    int physicalToLogical(size_t i) const { return int(i) - (i >= size_t(_hideStart) + _hideCount ? _hideCount : 0); }

    KeyFn _key;
    Ref<Array> _rows;
    mutable std::vector<const void*> _keys;
    mutable std::unordered_map<const void*, int> _keyCount;
    // Where the next search starts (an index into the array).
    mutable size_t _hint = 0;
    // The hidden window [_hideStart, _hideStart + _hideCount) of the array.
    int _hideStart = 0;
    int _hideCount = 0;
    // Names the report loop that owns the window; 0 when none does.
    unsigned _window = 0;
    unsigned _windowSerial = 0;
};
