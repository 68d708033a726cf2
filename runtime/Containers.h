/*
 * Array and the typed vectors are thin layers over a public std::vector, and the three map classes
 * each expose an OrderedMap. That map keeps its entries in a vector in insertion order and finds
 * them through a hash index of slot numbers. Removal only marks a slot as dead, so the other slot
 * numbers stay valid until compaction renumbers them.
 */
#pragma once
// The runtime's containers: dynamic array, typed vectors, maps keyed by int, string
// or object identity (insertion order), and anonymous objects.
#include <unordered_map>
#include <vector>
#include "runtime/Dynamic.h"
#include "runtime/OpenFields.h"

// Growable array of dynamic values; a read past the end gives null.
class Array : public Object {
    RT_CLASS(Array)
public:
    Array() = default;
    explicit Array(std::vector<Dynamic> items) : items(std::move(items)) {}
    static Ref<Array> of(std::initializer_list<Dynamic> items);

    int length() const { return int(items.size()); }
    void set_length(int n);
    // The sign is tested first, because a negative index cast to size_t would become a huge
    // number.
    Dynamic get(int i) const { return (i >= 0 && size_t(i) < items.size()) ? items[size_t(i)] : Dynamic(); }
    // Grows with nulls; a negative index is ignored.
    void set(int i, const Dynamic& v);
    void push(const Dynamic& v) { items.push_back(v); }
    Dynamic pop();
    String join(const String& sep = ",") const;
    String toString() override { return join(","); }

    std::vector<Dynamic> items;
};

// The kit's typed vectors. Every vector class compares equal to every other (loose equality).
template <class T>
class TypedVector : public Object {
public:
    int length() const { return int(items.size()); }
    void push(const T& v) { items.push_back(v); }
    std::vector<T> items;
};

class VectorObject : public TypedVector<Dynamic> { RT_CLASS(VectorObject) public: String toString() override; };
class VectorInt : public TypedVector<int> { RT_CLASS(VectorInt) public: String toString() override; };
class VectorFloat : public TypedVector<double> { RT_CLASS(VectorFloat) public: String toString() override; };
class VectorBool : public TypedVector<bool> { RT_CLASS(VectorBool) public: String toString() override; };

// Insertion-ordered map; removal leaves a hole that iteration skips, compacted when sparse.
template <class K, class H = std::hash<K>>
class OrderedMap {
public:
    bool has(const K& k) const { return _index.count(k) != 0; }
    // The pointer leads into _entries, so use it before the next insertion, removal or clear.
    const Dynamic* find(const K& k) const {
        auto it = _index.find(k);
        return it == _index.end() ? nullptr : &_entries[it->second].second;
    }
    Dynamic get(const K& k) const { auto p = find(k); return p ? *p : Dynamic(); }
    void set(const K& k, const Dynamic& v) {
        auto it = _index.find(k);
        // Overwriting keeps the key's place in the order. A key that was removed and set again
        // goes to the end.
        if (it != _index.end()) { _entries[it->second].second = v; return; }
        // The size before the append is the slot of the new entry, so this must precede
        // emplace_back.
        _index.emplace(k, _entries.size());
        _entries.emplace_back(k, v);
        _alive.push_back(true);
    }
    bool remove(const K& k) {
        auto it = _index.find(k);
        if (it == _index.end()) return false;
        size_t i = it->second;
        _index.erase(it);
        _alive[i] = false;
        // The value is dropped at once, while the key stays in its slot until compaction.
        _entries[i].second = Dynamic();
        // Both limits must be passed, so small maps are not rebuilt over and over. With 40
        // entries, the 20th removal gives 40 > 40 and does nothing; the 21st gives 42 > 40 and
        // compacts to 19.
        if (++_holes > 16 && _holes * 2 > _entries.size()) compact();
        return true;
    }
    void clear() { _entries.clear(); _alive.clear(); _index.clear(); _holes = 0; }
    // Counts live keys; _entries.size() would include the holes.
    size_t size() const { return _index.size(); }
    // The result is a copy, so the map may be changed while looping over it.
    std::vector<K> keys() const {
        std::vector<K> r;
        for (size_t i = 0; i < _entries.size(); ++i) if (_alive[i]) r.push_back(_entries[i].first);
        return r;
    }
    template <class F>
    void forEach(F f) const {
        // f receives references into _entries and must not insert, remove or clear, since that can
        // move or destroy the entries during the loop.
        for (size_t i = 0; i < _entries.size(); ++i) if (_alive[i]) f(_entries[i].first, _entries[i].second);
    }
private:
    void compact() {
        std::vector<std::pair<K, Dynamic>> e;
        // Live entries move over in their old order, which preserves insertion order. Their slot
        // numbers change, so the index is rebuilt from scratch below.
        for (size_t i = 0; i < _entries.size(); ++i) if (_alive[i]) e.push_back(std::move(_entries[i]));
        _entries = std::move(e);
        _alive.assign(_entries.size(), true);
        _index.clear();
        for (size_t i = 0; i < _entries.size(); ++i) _index.emplace(_entries[i].first, i);
        _holes = 0;
    }
    std::vector<std::pair<K, Dynamic>> _entries;
    // Runs parallel to _entries, with false marking a hole.
    std::vector<bool> _alive;
    // Contains live keys only, so _entries.size() equals _index.size() plus _holes.
    std::unordered_map<K, size_t, H> _index;
    size_t _holes = 0;
};

class IntMap : public Object {
    RT_CLASS(IntMap)
public:
    OrderedMap<int> map;
};
class StringMap : public Object {
    RT_CLASS(StringMap)
public:
    OrderedMap<String> map;
};
// Keyed by object identity; holds its keys.
struct RefHash { size_t operator()(const Ref<Object>& r) const { return std::hash<Object*>()(r.get()); } };
class ObjectMap : public Object {
    RT_CLASS(ObjectMap)
public:
    OrderedMap<Ref<Object>, RefHash> map;
};

// Anonymous object: open fields only.
class DynamicObject : public Object {
    RT_CLASS(DynamicObject)
public:
    DynamicObject() = default;
    static Ref<DynamicObject> of(std::initializer_list<std::pair<const char*, Dynamic>> fields);
};
