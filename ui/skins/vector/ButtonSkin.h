#pragma once
// The push button's look: the bevelled box of its state with a centred one-line label.
#include "ui/skins/VectorSkin.h"

class Label;

class ButtonSkin : public VectorSkin {
    RT_CLASS(ButtonSkin)
public:
    ButtonSkin();

    // The part that shows the host's label.
    Ref<Label> labelDisplay;

    void createChildren() override;
    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
};
