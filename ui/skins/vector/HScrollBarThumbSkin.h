#pragma once
// The horizontal scroll bar's thumb: the standard bevelled box of its button state with
// corners of radius 1, shaded from top to bottom; half transparent when disabled.
#include "ui/skins/VectorSkin.h"

class HScrollBarThumbSkin : public VectorSkin {
    RT_CLASS(HScrollBarThumbSkin)
public:
    HScrollBarThumbSkin();

    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
};
