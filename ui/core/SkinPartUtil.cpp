/*
 * Collects the skin-part names of a host's class and its bases, and caches the list per class.
 * Registrations fill a table keyed by class; the first request for a class walks its bases through
 * that table and stores the result under the qualified name. Later requests return the stored
 * vector. The basic type names are a separate lazily built list that this lookup does not use.
 */
#include "ui/core/SkinPartUtil.h"
#include <unordered_map>
#include <vector>
#include "runtime/ClassBuilder.h"
#include "ui/core/StaticReset.h"

namespace {
// Filled while classes register, before threads run; read-only afterwards.
std::unordered_map<const ClassInfo*, std::vector<String>>& declaredParts() {
    // A function-local static is built on first use, so a class may declare parts however early it
    // registers.
    static std::unordered_map<const ClassInfo*, std::vector<String>> parts;
    return parts;
}
}  // namespace

Ref<StringMap> SkinPartUtil::_ajc_skinPartCache;
Ref<VectorObject> SkinPartUtil::_ajc_basicTypes;
// The declared parts are left out on purpose of correctness: they come from class registration, so
// a reset that emptied them would leave rebuilt lists without parts.
UI_STATIC_RESET(SkinPartUtil::_ajc_skinPartCache, SkinPartUtil::_ajc_basicTypes);

Ref<StringMap> SkinPartUtil::get_skinPartCache() {
    if (!_ajc_skinPartCache) _ajc_skinPartCache = make<StringMap>();
    return _ajc_skinPartCache;
}
Dynamic SkinPartUtil::set_skinPartCache(const Dynamic& value) {
    // Storing null is allowed and makes the next get_skinPartCache start an empty cache.
    _ajc_skinPartCache = value.asRef<StringMap>();
    return value;
}

Ref<VectorObject> SkinPartUtil::get_basicTypes() {
    if (!_ajc_basicTypes) {
        _ajc_basicTypes = make<VectorObject>();
        for (const char* t : {"Number", "int", "String", "Boolean", "uint", "Object"})
            _ajc_basicTypes->push(Dynamic(t));
    }
    return _ajc_basicTypes;
}
Dynamic SkinPartUtil::set_basicTypes(const Dynamic& value) {
    _ajc_basicTypes = value.asRef<VectorObject>();
    return value;
}

// Puts "::" in place of the last dot, so "a.b.C" becomes "a.b::C"; a path without a dot is
// unchanged.
static String qualifiedName(const String& path) {
    auto dot = path.rfind('.');
    return dot == String::npos ? path : path.substr(0, dot) + "::" + path.substr(dot + 1);
}

void SkinPartUtil::declareSkinParts(const ClassInfo* cls, std::initializer_list<const char*> names) {
    std::vector<String>& list = declaredParts()[cls];
    // Names are appended, so a second declaration for the same class extends its list.
    for (const char* n : names) list.emplace_back(n);
}

Ref<VectorObject> SkinPartUtil::getSkinParts(Object* host) {
    String key = qualifiedName(host->getClass()->path());
    Ref<StringMap> cache = get_skinPartCache();
    if (auto cached = cache->map.get(key).asRef<VectorObject>()) return cached;
    auto parts = make<VectorObject>();
    std::vector<const ClassInfo*> chain;
    // The chain is gathered from the host's class upwards and read backwards below, which puts the
    // bases first. If a base declares "a" and the class "b" and "c", the result is a, b, c.
    for (const ClassInfo* k = host->getClass(); k; k = k->superClass()) chain.push_back(k);
    const auto& declared = declaredParts();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        auto found = declared.find(*it);
        if (found == declared.end()) continue;
        for (const String& name : found->second) parts->push(Dynamic(name));
    }
    // A list without parts is cached too, which spares the walk next time. Callers share this
    // vector, so editing it changes what other hosts of the class see.
    cache->map.set(key, Dynamic(parts));
    return parts;
}

RT_REGISTER_CLASS(SkinPartUtil, "org.zavevuzo.kivUI.utils.SkinPartUtil", Object) {
    // This entry shows the raw field, which may be null; "skinPartCache" goes through the getter
    // that creates it.
    b.staticProperty("_ajc_skinPartCache", +[]() { return SkinPartUtil::_ajc_skinPartCache; },
                     +[](const Dynamic& v) { SkinPartUtil::_ajc_skinPartCache = v.asRef<StringMap>(); });
    b.staticProperty("skinPartCache", &SkinPartUtil::get_skinPartCache, &SkinPartUtil::set_skinPartCache);
    b.staticMethod("get_skinPartCache", &SkinPartUtil::get_skinPartCache);
    b.staticMethod("set_skinPartCache", &SkinPartUtil::set_skinPartCache);
    b.staticProperty("_ajc_basicTypes", +[]() { return SkinPartUtil::_ajc_basicTypes; },
                     +[](const Dynamic& v) { SkinPartUtil::_ajc_basicTypes = v.asRef<VectorObject>(); });
    b.staticProperty("basicTypes", &SkinPartUtil::get_basicTypes, &SkinPartUtil::set_basicTypes);
    b.staticMethod("get_basicTypes", &SkinPartUtil::get_basicTypes);
    b.staticMethod("set_basicTypes", &SkinPartUtil::set_basicTypes);
    b.staticMethod("getSkinParts", &SkinPartUtil::getSkinParts);
}
