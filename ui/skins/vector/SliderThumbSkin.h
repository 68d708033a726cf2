#pragma once
// The sliders' thumb: a 12-pixel bevelled disc in the state's palette colours, whatever
// size the button has.
#include "ui/skins/VectorSkin.h"

class SliderThumbSkin : public VectorSkin {
    RT_CLASS(SliderThumbSkin)
public:
    SliderThumbSkin();

    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
};
