#pragma once
// The combo box's open button at the right end of its text input: the button box rounded
// on the right only, with a centred downward arrow.
#include "ui/skins/VectorSkin.h"

class ComboBoxButtonSkin : public VectorSkin {
    RT_CLASS(ComboBoxButtonSkin)
public:
    ComboBoxButtonSkin();

    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
};
