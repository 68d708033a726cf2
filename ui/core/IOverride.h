#pragma once
// One change that a view state makes to its host: prepared once, then made and undone
// as the host enters and leaves the state.
#include "runtime/ClassInfo.h"
#include "runtime/Object.h"

// Declared once: the pure virtuals and the by-name table, in this order.
#define UI_OVERRIDE_MEMBERS(X)                               \
    X(void, initialize, (Object* parent))                    \
    X(void, apply, (Object* parent))                         \
    X(void, remove, (Object* parent))

class IOverride {
    RT_INTERFACE_MEMBERS(UI_OVERRIDE_MEMBERS)
    virtual ~IOverride() = default;
};
