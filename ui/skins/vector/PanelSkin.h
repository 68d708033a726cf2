#pragma once
// The panel's look: a white box with a one-pixel border and a soft drop shadow, a 28-pixel
// title bar with a centred title, and the content group clipped below the bar.
#include "ui/skins/VectorSkin.h"

class Label;
class RectangularDropShadow;

class PanelSkin : public VectorSkin {
    RT_CLASS(PanelSkin)
public:
    PanelSkin();

    Ref<Label> titleDisplay;
    Ref<Group> contentGroup;

    void createChildren() override;
    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
};
