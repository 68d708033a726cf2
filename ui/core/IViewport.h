#pragma once
// Scrollable content: its size and scroll positions, and the scroll step of a
// navigation unit.
#include "runtime/DynConv.h"
#include "ui/core/IVisualElement.h"

class IViewport : public virtual IVisualElement {
public:
    static ClassInfo* staticClass();  // registered as an interface
    virtual double get_contentHeight() = 0;
    virtual bool set_clipAndEnableScrolling(bool value) = 0;
    virtual bool get_clipAndEnableScrolling() = 0;
    virtual double set_horizontalScrollPosition(double value) = 0;
    virtual double get_horizontalScrollPosition() = 0;
    virtual double set_verticalScrollPosition(double value) = 0;
    virtual double get_verticalScrollPosition() = 0;
    virtual double get_contentWidth() = 0;
    virtual double getHorizontalScrollPositionDelta(int navigationUnit) = 0;
    virtual double getVerticalScrollPositionDelta(int navigationUnit) = 0;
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
