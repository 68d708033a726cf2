#pragma once
// A map keyed by identity (objects) or value (texts, numbers), in insertion order.
// The weak-keys flag is accepted and has no effect: keys are held.
#include "runtime/Containers.h"

struct DynamicKeyHash {
    size_t operator()(const Dynamic& d) const;
};

class Dictionary : public Object {
    RT_CLASS(Dictionary)
public:
    explicit Dictionary(bool weakKeys = false);
    Dynamic get(const Dynamic& key) const { return _map.get(key); }
    void set(const Dynamic& key, const Dynamic& value) { _map.set(key, value); }
    bool exists(const Dynamic& key) const { return _map.has(key); }
    // Answers whether the key was there.
    bool remove(const Dynamic& key) { return _map.remove(key); }
    void clear() { _map.clear(); }
    int get_length() const { return int(_map.size()); }
    Ref<Array> keys() const;
    Ref<Array> values() const;

private:
    OrderedMap<Dynamic, DynamicKeyHash> _map;
};
