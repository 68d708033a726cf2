#pragma once
// The scroll bar's down arrow button: the box of its state shaded from left to right with the accent line on its right
// edge,
// and a small filled triangle pointing down in its middle, dark when at rest, white when
// hovered or pressed; half transparent when disabled.
#include "ui/skins/VectorSkin.h"

class ScrollBarDownButtonSkin : public VectorSkin {
    RT_CLASS(ScrollBarDownButtonSkin)
public:
    ScrollBarDownButtonSkin();

    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
};
