#pragma once
// A container that shows one of its elements at a time: the selection by index or by
// element.
#include "runtime/ClassInfo.h"
#include "ui/core/IVisualElementContainer.h"

// Declared once: the pure virtuals and the by-name table, in this order.
#define UI_VIEW_STACK_MEMBERS(X)                                      \
    X(int, set_selectedIndex, (int value))                            \
    X(int, get_selectedIndex, ())                                     \
    X(IVisualElement*, set_selectedChild, (IVisualElement* value))    \
    /* Held for the caller: a lookup that may outlive a removal. */   \
    X(ElementRef, get_selectedChild, ())

class IViewStack {
    RT_INTERFACE_MEMBERS(UI_VIEW_STACK_MEMBERS)
    virtual ~IViewStack() = default;
};
