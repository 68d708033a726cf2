#pragma once
// The horizontal scroll bar's track: a 1-pixel frame round a plain light fill with a
// shadow line inside its top edge, the same in every state; half transparent when disabled.
#include "ui/skins/VectorSkin.h"

class HScrollBarTrackSkin : public VectorSkin {
    RT_CLASS(HScrollBarTrackSkin)
public:
    HScrollBarTrackSkin();

    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
};
