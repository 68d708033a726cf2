#pragma once
// The scroll bar's left arrow button: the standard bevelled box of its state, shaded from top to bottom,
// and a small filled triangle pointing left in its middle, dark when at rest, white when
// hovered or pressed; half transparent when disabled.
#include "ui/skins/VectorSkin.h"

class ScrollBarLeftButtonSkin : public VectorSkin {
    RT_CLASS(ScrollBarLeftButtonSkin)
public:
    ScrollBarLeftButtonSkin();

    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
};
