#pragma once
// The vertical scroll bar's thumb: the box of its button state shaded from left to right,
// with the accent line on its right edge; half transparent when disabled.
#include "ui/skins/VectorSkin.h"

class VScrollBarThumbSkin : public VectorSkin {
    RT_CLASS(VScrollBarThumbSkin)
public:
    VScrollBarThumbSkin();

    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
};
