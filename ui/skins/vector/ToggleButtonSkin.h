#pragma once
// The toggle button's look: the push button's box, every selected state pressed.
#include "ui/skins/VectorSkin.h"

class Label;

class ToggleButtonSkin : public VectorSkin {
    RT_CLASS(ToggleButtonSkin)
public:
    ToggleButtonSkin();

    // The part that shows the host's label.
    Ref<Label> labelDisplay;

    void createChildren() override;
    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
};
