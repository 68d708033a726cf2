/*
 * Keeps each value in a hash map and its name in a list, changing both together so that they hold
 * the same names.
 */
#include "runtime/OpenFields.h"
#include <algorithm>

const Dynamic* OpenFields::find(const String& name) const {
    auto it = _index.find(name);
    return it == _index.end() ? nullptr : &it->second;
}

Dynamic OpenFields::get(const String& name) const {
    const Dynamic* v = find(name);
    return v ? *v : Dynamic();
}

void OpenFields::set(const String& name, const Dynamic& v) {
    auto it = _index.find(name);
    // Overwriting keeps the name's old place and does not list it twice.
    if (it != _index.end()) { it->second = v; return; }
    _index.emplace(name, v);
    _names.push_back(name);
}

bool OpenFields::remove(const String& name) {
    if (!_index.erase(name)) return false;
    _names.erase(std::find(_names.begin(), _names.end(), name));
    return true;
}
