#include "ui/core/SkinPartUtil.h"
#include "runtime/ClassBuilder.h"

Ref<StringMap> SkinPartUtil::_ajc_skinPartCache;
Ref<VectorObject> SkinPartUtil::_ajc_basicTypes;

Ref<StringMap> SkinPartUtil::get_skinPartCache() {
    if (!_ajc_skinPartCache) _ajc_skinPartCache = make<StringMap>();
    return _ajc_skinPartCache;
}
Dynamic SkinPartUtil::set_skinPartCache(const Dynamic& value) {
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

static String qualifiedName(const String& path) {
    auto dot = path.rfind('.');
    return dot == String::npos ? path : path.substr(0, dot) + "::" + path.substr(dot + 1);
}

String SkinPartUtil::describedTypeName(const Dynamic& value) {
    switch (value.type()) {
        case Dynamic::Type::Null: return "null";
        case Dynamic::Type::Int: return "int";
        case Dynamic::Type::Float: return "Number";
        case Dynamic::Type::Bool: return "Boolean";
        case Dynamic::Type::String: return "String";
        case Dynamic::Type::Function: return "Function";
        case Dynamic::Type::Class: return "Class";
        case Dynamic::Type::Object: {
            ClassInfo* c = value.asObject()->getClass();
            if (c == DynamicObject::staticClass()) return "Object";
            return qualifiedName(c->path());
        }
    }
    return "null";
}

Ref<VectorObject> SkinPartUtil::getSkinParts(Object* host) {
    String key = qualifiedName(host->getClass()->path());
    Ref<StringMap> cache = get_skinPartCache();
    if (auto cached = cache->map.get(key).asRef<VectorObject>()) return cached;
    auto parts = make<VectorObject>();
    Ref<VectorObject> basic = get_basicTypes();
    // Fields only (not properties), base class first, as a class description lists them.
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* k = host->getClass(); k; k = k->superClass()) chain.push_back(k);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (const MemberInfo& m : (*it)->ownMembers()) {
            if (m.kind != MemberInfo::Kind::Field) continue;
            String type = describedTypeName(m.getter(host));
            bool isBasic = false;
            for (const Dynamic& t : basic->items) isBasic = isBasic || (t.isString() && t.asString() == type);
            if (!isBasic) parts->push(Dynamic(m.name));
        }
    }
    cache->map.set(key, Dynamic(parts));
    return parts;
}

RT_REGISTER_CLASS(SkinPartUtil, "org.zavevuzo.kivUI.utils.SkinPartUtil", Object) {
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
