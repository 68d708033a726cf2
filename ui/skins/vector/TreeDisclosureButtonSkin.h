#pragma once
// The tree item's disclosure button: a fixed 9 x 9 triangle, pointing right while closed
// and down-right while open (selected).
#include "ui/skins/VectorSkin.h"

class TreeDisclosureButtonSkin : public VectorSkin {
    RT_CLASS(TreeDisclosureButtonSkin)
public:
    TreeDisclosureButtonSkin();

    // The closed triangle's colour (hovering does not change it) and the open one's.
    UI_PROPERTY(int, overColor, 0x666666, Invalidate::DisplayList);
    UI_PROPERTY(int, selectedColor, 0x333333, Invalidate::DisplayList);

    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
};
