#pragma once
// The radio button's look: a bevelled 14 x 14 circle at the left, centred vertically, a dot
// while selected, the label to its right; the whole rectangle takes the pointer.
#include "ui/skins/VectorSkin.h"

class Label;

class RadioButtonSkin : public VectorSkin {
    RT_CLASS(RadioButtonSkin)
public:
    RadioButtonSkin();

    // The part that shows the host's label.
    Ref<Label> labelDisplay;

    void createChildren() override;
    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
};
