#pragma once
// Per component class, the names of its skin-part fields. A class declares its own parts
// when it registers (declareSkinParts); a host's list is its bases' parts first, then its
// own, in declaration order. Fields that merely hold objects (the skin itself, a layout,
// a manager) are no parts: clearing them on a skin swap would break the host.
#include <initializer_list>
#include "runtime/Containers.h"

class SkinPartUtil : public Object {
    RT_CLASS(SkinPartUtil)
public:
    // Keyed by qualified class name; lists are fixed by the first host of a class.
    static Ref<StringMap> _ajc_skinPartCache;
    static Ref<StringMap> get_skinPartCache();
    static Dynamic set_skinPartCache(const Dynamic& value);
    // "Number", "int", "String", "Boolean", "uint", "Object".
    static Ref<VectorObject> _ajc_basicTypes;
    static Ref<VectorObject> get_basicTypes();
    static Dynamic set_basicTypes(const Dynamic& value);

    // The same vector for every host of one class.
    static Ref<VectorObject> getSkinParts(Object* host);
    // Called from a class's registration with the names of its skin-part fields.
    static void declareSkinParts(const ClassInfo* cls, std::initializer_list<const char*> names);
};
