#pragma once
// The absolute layout, default of every container: each element keeps the position and
// size it asks for, or takes them from its constraints and percent sizes relative to the
// container. Scrolls by a fixed number of pixels per step.
#include "ui/layouts/supportClasses/LayoutBase.h"

class BasicLayout : public LayoutBase {
    RT_CLASS(BasicLayout)
public:
    // 0 is stored as 1.
    RT_PROPERTY(unsigned, mouseWheelSpeed, 20);

    // Never virtual: the value is ignored.
    bool set_useVirtualLayout(bool value) override { return value; }

    // A step reveals mouseWheelSpeed pixels beyond the window.
    Ref<Rectangle> getElementBoundsLeftOfScrollRect(Rectangle* scrollRect) override;
    Ref<Rectangle> getElementBoundsRightOfScrollRect(Rectangle* scrollRect) override;
    Ref<Rectangle> getElementBoundsAboveScrollRect(Rectangle* scrollRect) override;
    Ref<Rectangle> getElementBoundsBelowScrollRect(Rectangle* scrollRect) override;
    void measure() override;
    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
};
