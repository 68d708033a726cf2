/*
 * Hashes dynamic keys for the insertion-ordered map, copies its keys or values out into new
 * arrays, and registers the class by name. Adding or removing entries later does not change an
 * array already handed out.
 */
#include "kit/utils/Dictionary.h"
#include <functional>
#include "runtime/ClassBuilder.h"

size_t DynamicKeyHash::operator()(const Dynamic& d) const {
    if (d.isReference()) return std::hash<const void*>()(d.asObject());
    if (d.isString()) return std::hash<String>()(d.asString());
    if (d.isNumber()) return std::hash<double>()(d.toNumber());  // 1 and 1.0 are one key
    if (d.isBool()) return d.asBool() ? 1 : 2;
    // Values of any other kind share one hash, so only the map's equality test can tell them
    // apart.
    return 0;
}

Dictionary::Dictionary(bool) {}

Ref<Array> Dictionary::keys() const {
    auto a = make<Array>();
    _map.forEach([&](const Dynamic& k, const Dynamic&) { a->push(k); });
    return a;
}

Ref<Array> Dictionary::values() const {
    auto a = make<Array>();
    _map.forEach([&](const Dynamic&, const Dynamic& v) { a->push(v); });
    return a;
}

RT_REGISTER_CLASS(Dictionary, "kit.utils.Dictionary", Object) {
    b.ctor<bool>({Dynamic(false)});
    RT_METHOD(get);
    RT_METHOD(set);
    RT_METHOD(exists);
    RT_METHOD(remove);
    RT_METHOD(clear);
    RT_PROP_ONLY_READONLY(length);
    RT_METHOD(keys);
    RT_METHOD(values);
}
