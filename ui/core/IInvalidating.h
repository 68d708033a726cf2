#pragma once
// The invalidation entry points of a component.
#include "runtime/ClassInfo.h"
#include "runtime/Dynamic.h"

// Declared once: the pure virtuals and the by-name table, in this order.
#define UI_INVALIDATING_MEMBERS(X)                           \
    X(void, invalidateProperties, ())                        \
    X(void, invalidateSize, ())                              \
    X(void, invalidateDisplayList, ())                       \
    X(void, validateNow, (bool skipDisplayList = false))

class IInvalidating {
    RT_INTERFACE_MEMBERS(UI_INVALIDATING_MEMBERS)
    virtual ~IInvalidating() = default;
};
