#pragma once
// The scroll bar's right arrow button: the standard bevelled box of its state, shaded from top to bottom,
// and a small filled triangle pointing right in its middle, dark when at rest, white when
// hovered or pressed; half transparent when disabled.
#include "ui/skins/VectorSkin.h"

class ScrollBarRightButtonSkin : public VectorSkin {
    RT_CLASS(ScrollBarRightButtonSkin)
public:
    ScrollBarRightButtonSkin();

    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
};
