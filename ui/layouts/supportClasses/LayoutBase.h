#pragma once
// Base of every layout: the container laid out (its target), the scroll positions and the
// clipping flag that the target forwards, clipping through the target's scroll rectangle,
// and the scroll step of a navigation unit. measure and updateDisplayList are the hooks
// that concrete layouts fill.
#include "kit/display/Rectangle.h"
#include "ui/core/OnDemandEventDispatcher.h"

class GroupBase;

class LayoutBase : public OnDemandEventDispatcher {
    RT_CLASS(LayoutBase)
public:
    // ---- Fields (reflection order) ----
    WeakRef<GroupBase> _target;  // a back link: the container owns its layout
    double _horizontalScrollPosition = 0;
    double _verticalScrollPosition = 0;
    bool _clipAndEnableScrolling = false;

    // ---- Target ----
    GroupBase* get_target() const;
    // A different target clears the virtual-layout cache.
    GroupBase* set_target(GroupBase* value);

    // ---- Scrolling ----
    double get_horizontalScrollPosition() const { return _horizontalScrollPosition; }
    // A change (NaN always counts as one) updates the target's scroll rectangle, then
    // dispatches "propertyChange" on the layout.
    double set_horizontalScrollPosition(double value);
    double get_verticalScrollPosition() const { return _verticalScrollPosition; }
    double set_verticalScrollPosition(double value);
    bool get_clipAndEnableScrolling() const { return _clipAndEnableScrolling; }
    bool set_clipAndEnableScrolling(bool value);
    // The visible window in content coordinates; null without a target or without clipping.
    Ref<Rectangle> getScrollRect();
    // Clipping on: the target's scroll rectangle becomes the window; off: none.
    void updateScrollRect(double w, double h);
    double getHorizontalScrollPositionDelta(int navigationUnit);
    double getVerticalScrollPositionDelta(int navigationUnit);

    // ---- Hooks ----
    // Bounds that one scroll step towards that side reveals: a one-pixel strip in the base.
    virtual Ref<Rectangle> getElementBoundsLeftOfScrollRect(Rectangle* scrollRect);
    virtual Ref<Rectangle> getElementBoundsRightOfScrollRect(Rectangle* scrollRect);
    virtual Ref<Rectangle> getElementBoundsAboveScrollRect(Rectangle* scrollRect);
    virtual Ref<Rectangle> getElementBoundsBelowScrollRect(Rectangle* scrollRect);
    // Redraws the target for the new window without laying it out again.
    virtual void scrollPositionChanged();
    virtual void clearVirtualLayoutCache() {}
    // Sets the target's measured size.
    virtual void measure() {}
    // Sizes and places the target's elements and reports the content size.
    virtual void updateDisplayList(double width, double height) {}

    // Reflection of the back link.
    Ref<GroupBase> get__target() const;
    void set__target(GroupBase* value) { _target.reset(value); }
};
