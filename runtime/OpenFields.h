/*
 * Lookups go through a hash index of values, while a separate name list gives the size and the
 * order of enumeration.
 */
#pragma once
// Open (dynamic) fields of an object, in insertion order.
#include <unordered_map>
#include <vector>
#include "runtime/Dynamic.h"

class OpenFields {
public:
    bool has(const String& name) const { return _index.count(name) != 0; }
    // The pointer is null for an absent name and dangles once that field is removed.
    const Dynamic* find(const String& name) const;
    Dynamic get(const String& name) const;
    void set(const String& name, const Dynamic& v);
    bool remove(const String& name);
    const std::vector<String>& names() const { return _names; }
    size_t size() const { return _names.size(); }
private:
    std::vector<String> _names;
    std::unordered_map<String, Dynamic> _index;
};
