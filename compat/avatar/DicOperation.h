#pragma once
// Keys and values of the runtime's maps (int, string or object keyed), in insertion order.
#include "runtime/Containers.h"

class DicOperation : public Object {
    RT_CLASS(DicOperation)
public:
    // The value when it is an integer-keyed map, else null.
    static Dynamic castToDictionary(const Dynamic& value);
    static Ref<Array> keysOfDic(const Dynamic& map);
    static Ref<Array> valuesOfDic(const Dynamic& map);

    // ---- Shared map access (false / null when the value is not a map) ----
    static bool isMap(const Dynamic& value);
    static bool mapHas(const Dynamic& map, const Dynamic& key);
    static Dynamic mapGet(const Dynamic& map, const Dynamic& key);
    static void mapSet(const Dynamic& map, const Dynamic& key, const Dynamic& value);
    static bool mapRemove(const Dynamic& map, const Dynamic& key);
};
