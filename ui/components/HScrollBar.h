#pragma once
// The horizontal scroll bar. Bound to a viewport, its range is the viewport's horizontal
// scrolling: the maximum is the content width less the visible width, a page is the
// visible width, and the value follows and drives horizontalScrollPosition. Steps and
// pages are the viewport's own deltas. A wheel turn over the viewport that no other
// listener took scrolls sideways; one over the bar is handed to the viewport.
#include "ui/components/supportClasses/ScrollBarBase.h"

class HScrollBar : public ScrollBarBase {
    RT_CLASS(HScrollBar)
public:
    HScrollBar() = default;

    Dynamic get_hostComponentKey() override;
    // Maximum and page size from the viewport; the minimum stays.
    void updateMaximumAndPageSize();
    // Moves the wheel listeners from the old viewport and the bar to the new ones.
    IViewport* set_viewport(IViewport* value) override;
    // Only x counts: the thumb's left edge along its travel.
    double pointToValue(double x, double y) override;
    // Sizes the thumb for the visible share and places it for the value.
    void updateSkinDisplayList() override;
    // The viewport gets the value as passed in, the bar keeps it clamped.
    void setValue(double value) override;
    // Paging, stepping and animated paging by the viewport's deltas; the bar's own
    // stepSize and pageSize come back afterwards.
    void changeValueByPage(bool increase = true) override;
    void animatePaging(double newValue, double pageSize) override;
    void changeValueByStep(bool increase = true) override;
    // The bar places the thumb: its horizontal constraints go.
    void partAdded(const String& partName, const Dynamic& instance) override;
    void viewportHorizontalScrollPositionChangeHandler(Event* event) override;
    void viewportResizeHandler(Event* event) override;
    void viewportContentWidthChangeHandler(Event* event) override;
    // On the viewport, after its other wheel listeners: steps sideways, then prevented.
    void mouseWheelHandler(MouseEvent* event);
    // On the bar, capturing: the turn goes no further and is sent again from the viewport.
    void hsb_mouseWheelHandler(MouseEvent* event);
};
