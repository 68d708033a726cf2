#pragma once
// The vertical scroll bar. Bound to a viewport, its range is the viewport's vertical
// scrolling: the maximum is the content height less the visible height, a page is the
// visible height, and the value follows and drives verticalScrollPosition. Steps and
// pages are the viewport's own deltas for the navigation units. The thumb's length shows
// the visible share of the content; a wheel turn over the bar or its viewport scrolls.
#include "ui/components/supportClasses/ScrollBarBase.h"

class VScrollBar : public ScrollBarBase {
    RT_CLASS(VScrollBar)
public:
    VScrollBar() = default;

    Dynamic get_hostComponentKey() override;
    // Maximum and page size from the viewport; the minimum stays.
    void updateMaximumAndPageSize();
    // Moves the wheel listeners from the old viewport and the bar to the new ones.
    IViewport* set_viewport(IViewport* value) override;
    // Only y counts: the thumb's top along its travel.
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
    // The bar places the thumb: its vertical constraints go.
    void partAdded(const String& partName, const Dynamic& instance) override;
    void viewportVerticalScrollPositionChangeHandler(Event* event) override;
    void viewportResizeHandler(Event* event) override;
    void viewportContentHeightChangeHandler(Event* event) override;
    // On the viewport and on the bar: steps along the viewport, then prevented.
    virtual void mouseWheelHandler(MouseEvent* event);
};
