#pragma once
// Per component class, the names of the fields that can hold skin parts: every field
// whose current value is not of a basic type.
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

    // The type name a class description gives a field holding this value.
    static String describedTypeName(const Dynamic& value);
};
