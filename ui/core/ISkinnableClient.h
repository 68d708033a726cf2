#pragma once
// Something that takes a skin name (a class, a bitmap, a URL, a display object...).
#include "runtime/Dynamic.h"

// Declared once: the pure virtuals and the by-name table, in this order.
#define UI_SKINNABLE_CLIENT_MEMBERS(X)                       \
    X(Dynamic, set_skinName, (const Dynamic& value))         \
    X(Dynamic, get_skinName, ())

class ISkinnableClient {
    RT_INTERFACE_MEMBERS(UI_SKINNABLE_CLIENT_MEMBERS)
    virtual ~ISkinnableClient() = default;
};
