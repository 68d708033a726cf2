#pragma once
// A component that paints one filled rectangle, optionally outlined, with one corner radius
// for all corners or one per corner. The pop-up manager uses one per system manager as its
// modal mask.
#include "ui/core/UIComponent.h"

class Rect : public UIComponent {
    RT_CLASS(Rect)
public:
    Rect();

    // ---- Fill and outline: a change repaints at the next display-list pass ----
    UI_PROPERTY(int, fillColor, 0xFFFFFF, Invalidate::DisplayList);
    UI_PROPERTY(double, fillAlpha, 1, Invalidate::DisplayList);
    UI_PROPERTY(int, strokeColor, 0x444444, Invalidate::DisplayList);
    // 0 or less: no outline at all.
    UI_PROPERTY(double, strokeAlpha, 0, Invalidate::DisplayList);
    UI_PROPERTY(double, strokeWeight, 1, Invalidate::DisplayList);

    // ---- Corners: negative radii become 0; NaN is kept and draws as 0 ----
    // Above 0 it wins over the four corner radii.
    RT_PROPERTY(double, radius, 0);
    RT_PROPERTY(double, topLeftRadius, 0);
    RT_PROPERTY(double, topRightRadius, 0);
    RT_PROPERTY(double, bottomLeftRadius, 0);
    RT_PROPERTY(double, bottomRightRadius, 0);

    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;

private:
    double assignRadius(double& field, double value);
};
