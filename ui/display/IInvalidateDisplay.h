#pragma once
// A display object that paints lazily and can be told to paint now.
#include "runtime/ClassInfo.h"
#include "runtime/Dynamic.h"

// Declared once: the pure virtuals and the by-name table, in this order.
#define UI_INVALIDATE_DISPLAY_MEMBERS(X)                     \
    X(void, validateNow, ())

class IInvalidateDisplay {
    RT_INTERFACE_MEMBERS(UI_INVALIDATE_DISPLAY_MEMBERS)
    virtual ~IInvalidateDisplay() = default;
};
