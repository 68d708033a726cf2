#pragma once
// What a layout may ask of an element: limits, constraints, percent sizes, preferred and
// layout-bounds geometry. Extends the kit's event-dispatcher interface.
#include "runtime/ClassInfo.h"
#include "kit/display/EventDispatcher.h"

class ILayoutElement {
public:
    static ClassInfo* staticClass();  // registered as an interface
    virtual ~ILayoutElement() = default;

    // ---- The kit's event-dispatcher interface ----
    virtual void addEventListener(const String& type, const Ref<Function>& listener, bool useCapture = false,
                                  int priority = 0, bool useWeakReference = false) = 0;
    virtual bool dispatchEvent(const Ref<Event>& event) = 0;
    virtual bool hasEventListener(const String& type) = 0;
    virtual void removeEventListener(const String& type, const Ref<Function>& listener, bool useCapture = false) = 0;
    virtual bool willTrigger(const String& type) = 0;

    // ---- In method-table order ----
    virtual double set_maxWidth(double value) = 0;
    virtual double get_maxWidth() = 0;
    virtual double get_preferredY() = 0;
    virtual bool set_includeInLayout(bool value) = 0;
    virtual bool get_includeInLayout() = 0;
    virtual double set_maxHeight(double value) = 0;
    virtual double get_maxHeight() = 0;
    virtual double get_preferredX() = 0;
    virtual double set_left(double value) = 0;
    virtual double get_left() = 0;
    virtual double set_percentHeight(double value) = 0;
    virtual double get_percentHeight() = 0;
    virtual double set_top(double value) = 0;
    virtual double get_top() = 0;
    virtual double get_scaleY() const = 0;
    virtual double set_minHeight(double value) = 0;
    virtual double get_minHeight() = 0;
    virtual double get_scaleX() const = 0;
    virtual double get_preferredHeight() = 0;
    virtual double set_percentWidth(double value) = 0;
    virtual double get_percentWidth() = 0;
    virtual double set_horizontalCenter(double value) = 0;
    virtual double get_horizontalCenter() = 0;
    virtual double set_right(double value) = 0;
    virtual double get_right() = 0;
    virtual double set_minWidth(double value) = 0;
    virtual double get_minWidth() = 0;
    virtual double get_layoutBoundsWidth() = 0;
    virtual double get_layoutBoundsX() = 0;
    virtual double set_bottom(double value) = 0;
    virtual double get_bottom() = 0;
    virtual double get_layoutBoundsY() = 0;
    virtual double get_layoutBoundsHeight() = 0;
    virtual double get_preferredWidth() = 0;
    virtual double set_verticalCenter(double value) = 0;
    virtual double get_verticalCenter() = 0;
    // NaN for a dimension means its preferred size.
    virtual void setLayoutBoundsSize(double layoutWidth, double layoutHeight) = 0;
    virtual void setLayoutBoundsPosition(double x, double y) = 0;
};

#define UI_LAYOUT_ELEMENT_MEMBERS                                                                                   \
    UI_EVENT_DISPATCHER_MEMBERS, "set_maxWidth", "get_maxWidth", "get_preferredY", "set_includeInLayout",          \
        "get_includeInLayout", "set_maxHeight", "get_maxHeight", "get_preferredX", "set_left", "get_left",          \
        "set_percentHeight", "get_percentHeight", "set_top", "get_top", "get_scaleY", "set_minHeight",             \
        "get_minHeight", "get_scaleX", "get_preferredHeight", "set_percentWidth", "get_percentWidth",              \
        "set_horizontalCenter", "get_horizontalCenter", "set_right", "get_right", "set_minWidth", "get_minWidth",  \
        "get_layoutBoundsWidth", "get_layoutBoundsX", "set_bottom", "get_bottom", "get_layoutBoundsY",             \
        "get_layoutBoundsHeight", "get_preferredWidth", "set_verticalCenter", "get_verticalCenter",                \
        "setLayoutBoundsSize", "setLayoutBoundsPosition"
