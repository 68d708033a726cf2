#pragma once
// The scroll bar's up arrow button: the box of its state shaded from left to right with the accent line on its right
// edge,
// and a small filled triangle pointing up in its middle, dark when at rest, white when
// hovered or pressed; half transparent when disabled.
#include "ui/skins/VectorSkin.h"

class ScrollBarUpButtonSkin : public VectorSkin {
    RT_CLASS(ScrollBarUpButtonSkin)
public:
    ScrollBarUpButtonSkin();

    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
};
