#pragma once
// Scrollable content: its size and scroll positions, and the scroll step of a
// navigation unit.
#include "runtime/DynConv.h"
#include "ui/core/IVisualElement.h"

// Declared once: the pure virtuals and the by-name table, in this order.
#define UI_VIEWPORT_MEMBERS(X)                                         \
    X(double, get_contentHeight, ())                                   \
    X(bool, set_clipAndEnableScrolling, (bool value))                  \
    X(bool, get_clipAndEnableScrolling, ())                            \
    X(double, set_horizontalScrollPosition, (double value))            \
    X(double, get_horizontalScrollPosition, ())                        \
    X(double, set_verticalScrollPosition, (double value))              \
    X(double, get_verticalScrollPosition, ())                          \
    X(double, get_contentWidth, ())                                    \
    X(double, getHorizontalScrollPositionDelta, (int navigationUnit))  \
    X(double, getVerticalScrollPositionDelta, (int navigationUnit))

class IViewport : public virtual IVisualElement {
    RT_INTERFACE_MEMBERS(UI_VIEWPORT_MEMBERS)
};

// Viewports in reflection tables (the scroller's viewport, the scroller layout's operations).
template <>
struct DynConv<IViewport*, void> {
    static Dynamic to(IViewport* v) { return Dynamic(dynamic_cast<Object*>(v)); }
    static IViewport* from(const Dynamic& d) {
        if (d.isNull()) return nullptr;
        auto* p = d.as<IViewport>();
        if (!p) throwFault("Invalid Cast");
        return p;
    }
    static bool fits(const Dynamic& d) { return d.as<IViewport>() != nullptr; }
};
