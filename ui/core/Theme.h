#pragma once
// Registry of default skins: host component key (class, instance or string) plus an
// optional part name to a skin.
#include "runtime/Containers.h"

class Theme : public Object {
    RT_CLASS(Theme)
public:
    // Created by the first mapSkin.
    Ref<StringMap> skinNameDic;

    void mapSkin(const Dynamic& hostComponentKey, const Dynamic& skin, const String& partName = "");
    String getKey(const Dynamic& hostComponentKey);
    // The mapped value, or null.
    Dynamic getSkinName(const Dynamic& hostComponentKey, const String& partName = "");
};
