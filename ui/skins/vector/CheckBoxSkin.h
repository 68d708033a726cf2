#pragma once
// The check box's look: a square bevelled 14 x 14 box at the left, centred vertically, a
// check mark while selected, the label to its right; the whole rectangle takes the pointer.
#include "ui/skins/VectorSkin.h"

class Label;

class CheckBoxSkin : public VectorSkin {
    RT_CLASS(CheckBoxSkin)
public:
    CheckBoxSkin();

    // The part that shows the host's label.
    Ref<Label> labelDisplay;

    void createChildren() override;
    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
};
