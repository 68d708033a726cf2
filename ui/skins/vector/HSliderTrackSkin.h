#pragma once
// The horizontal slider's track: a 4-pixel bar centred down the skin with a darker top
// edge, over an invisible hit area that takes clicks along the whole skin.
#include "ui/skins/VectorSkin.h"

class HSliderTrackSkin : public VectorSkin {
    RT_CLASS(HSliderTrackSkin)
public:
    HSliderTrackSkin();

    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
};
