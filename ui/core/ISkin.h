#pragma once
// A skin as its host sees it: the component it dresses.
#include "runtime/ClassInfo.h"
#include "runtime/Object.h"

class UIComponent;

// Declared once: the pure virtuals and the by-name table, in this order.
#define UI_SKIN_MEMBERS(X)                                          \
    X(UIComponent*, set_hostComponent, (UIComponent* value))        \
    X(Ref<UIComponent>, get_hostComponent, ())

class ISkin {
    RT_INTERFACE_MEMBERS(UI_SKIN_MEMBERS)
    virtual ~ISkin() = default;
};
