#pragma once
// A component that paints one filled rectangle over its whole bounds. The pop-up manager
// uses one per system manager as its modal mask.
#include "ui/core/UIComponent.h"

class Rect : public UIComponent {
    RT_CLASS(Rect)
public:
    Rect();

    // A changed fill repaints at the next display-list pass.
    UI_PROPERTY(int, fillColor, 0xFFFFFF, Invalidate::DisplayList);
    UI_PROPERTY(double, fillAlpha, 1, Invalidate::DisplayList);

    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
};
