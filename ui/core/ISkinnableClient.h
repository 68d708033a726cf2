#pragma once
// Something that takes a skin name (a class, a bitmap, a URL, a display object...).
#include "runtime/Dynamic.h"

class ISkinnableClient {
public:
    static ClassInfo* staticClass();  // registered as an interface
    virtual ~ISkinnableClient() = default;
    virtual Dynamic set_skinName(const Dynamic& value) = 0;
    virtual Dynamic get_skinName() = 0;
};
