#pragma once
// The drop-down list's open button, as wide as the control: the button box with a groove
// and a downward arrow in a 21-pixel zone at the right.
#include "ui/skins/VectorSkin.h"

class DropDownListButtonSkin : public VectorSkin {
    RT_CLASS(DropDownListButtonSkin)
public:
    DropDownListButtonSkin();

    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
};
