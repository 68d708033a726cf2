#pragma once
// A component that paints one filled rectangle over its whole bounds. The pop-up manager
// uses one per system manager as its modal mask.
#include "ui/core/UIComponent.h"

class Rect : public UIComponent {
    RT_CLASS(Rect)
public:
    Rect();

    int _fillColor = 0xFFFFFF;
    int get_fillColor() const { return _fillColor; }
    // A changed colour repaints at the next display-list pass.
    int set_fillColor(int value);
    double _fillAlpha = 1;
    double get_fillAlpha() const { return _fillAlpha; }
    double set_fillAlpha(double value);

    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
};
