#pragma once
// The invalidation entry points of a component.
#include "runtime/ClassInfo.h"
#include "runtime/Dynamic.h"

class IInvalidating {
public:
    static ClassInfo* staticClass();  // registered as an interface
    virtual ~IInvalidating() = default;
    virtual void invalidateProperties() = 0;
    virtual void invalidateSize() = 0;
    virtual void invalidateDisplayList() = 0;
    virtual void validateNow(bool skipDisplayList = false) = 0;
};
