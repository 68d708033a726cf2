#pragma once
// The vertical scroll bar's track: a 1-pixel frame round a plain light fill with a
// shadow line inside its left edge, the same in every state; half transparent when disabled.
#include "ui/skins/VectorSkin.h"

class VScrollBarTrackSkin : public VectorSkin {
    RT_CLASS(VScrollBarTrackSkin)
public:
    VScrollBarTrackSkin();

    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
};
