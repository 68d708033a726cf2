#pragma once
// Base of every layout: the container laid out (its target), the scroll positions and the
// clipping flag that the target forwards, clipping through the target's scroll rectangle,
// the scroll step of a navigation unit, the virtual-layout switch and the typical element
// size. measure, updateDisplayList and the element and cache hooks are filled by the
// concrete layouts.
#include "kit/geom/Rectangle.h"
#include "ui/core/IVisualElement.h"
#include "ui/core/Invalidate.h"
#include "ui/core/OnDemandEventDispatcher.h"

class GroupBase;
class ILayoutElement;
class IVisualElement;

class LayoutBase : public OnDemandEventDispatcher {
    RT_CLASS(LayoutBase)
public:
    // ---- Target ----
    // Locked: the link to the target is weak.
    Ref<GroupBase> get_target() const;
    // A different target clears the virtual-layout cache.
    GroupBase* set_target(GroupBase* value);

    // ---- Scrolling ----
    // A change (NaN always counts as one) updates the target's scroll rectangle, then
    // dispatches "propertyChange" on the layout.
    RT_PROPERTY(double, horizontalScrollPosition, 0);
    RT_PROPERTY(double, verticalScrollPosition, 0);
    RT_PROPERTY(bool, clipAndEnableScrolling, false);
    // The visible window in content coordinates; null without a target or without clipping.
    Ref<Rectangle> getScrollRect();
    // Clipping on: the target's scroll rectangle becomes the window; off: none.
    void updateScrollRect(double w, double h);
    double getHorizontalScrollPositionDelta(int navigationUnit);
    double getVerticalScrollPositionDelta(int navigationUnit);

    // ---- Virtual layout ----
    // A change sends "useVirtualLayoutChanged", clears the cache when switched off, then
    // invalidates the target's display list.
    RT_VIRTUAL_PROPERTY(bool, useVirtualLayout, false);
    // Size of a typical element: virtual layouts estimate unseen elements with it.
    Rectangle* get_typicalLayoutRect() const { return _typicalLayoutRect.get(); }
    // Another object (even with the same numbers) invalidates the target's size.
    Rectangle* set_typicalLayoutRect(Rectangle* value);

    // ---- Hooks ----
    // Bounds that one scroll step towards that side reveals: a one-pixel strip in the base.
    virtual Ref<Rectangle> getElementBoundsLeftOfScrollRect(Rectangle* scrollRect);
    virtual Ref<Rectangle> getElementBoundsRightOfScrollRect(Rectangle* scrollRect);
    virtual Ref<Rectangle> getElementBoundsAboveScrollRect(Rectangle* scrollRect);
    virtual Ref<Rectangle> getElementBoundsBelowScrollRect(Rectangle* scrollRect);
    // Redraws the target for the new window without laying it out again.
    virtual void scrollPositionChanged();
    virtual void clearVirtualLayoutCache() {}
    // An item was inserted at index, or the one at index removed, before the target updates
    // its elements: layouts shift what they keep per index.
    virtual void elementAdded(int index) {}
    virtual void elementRemoved(int index) {}
    // Sets the target's measured size.
    virtual void measure() {}
    // Sizes and places the target's elements and reports the content size.
    virtual void updateDisplayList(double width, double height) {}

    // Reflection of the back link.
    Ref<GroupBase> get__target() const;
    void set__target(GroupBase* value);

protected:
    // Numbers as every layout takes them: max and min are NaN as soon as an operand is;
    // rounding is half up; the int conversions give 0 for NaN and clamp beyond the int range.
    static double mulMax(double a, double b);
    static double mulMin(double a, double b);
    static double floatRound(double x);
    static int floorInt(double x);
    static int ceilInt(double x);
    static int truncInt(double x);
    // A NaN padding or gap counts as 0; a NaN side padding falls back to the general one.
    static double orZero(double v) { return v != v ? 0 : v; }
    static double sidePadding(double side, double padding) { return side != side ? orZero(padding) : side; }
    // The target's size and display list, when there is a target.
    void invalidateTargetSizeAndDisplayList();
    // Stores a changed value and invalidates `what` (Size, DisplayList) on the target.
    template <class T, class V>
    bool assign(T& field, const V& value, unsigned what = Invalidate::None) {
        if (!::assign(field, value)) return false;
        invalidate(what);
        return true;
    }
    void invalidate(unsigned what);
    // The element as a layout element when it takes part in layout, else null.
    static ILayoutElement* inLayout(IVisualElement* element);
    // The answer stays valid while the container holds the element.
    static ILayoutElement* inLayout(const ElementRef& element) { return inLayout(element.get()); }

private:
    WeakRef<GroupBase> _target;  // a back link: the container owns its layout
    Ref<Rectangle> _typicalLayoutRect;
};
