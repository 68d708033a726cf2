#pragma once
// The horizontal slider's highlight: the track's bar in the theme's selection blue with a
// darker top edge; it keeps its alpha (the slider's skin fades it).
#include "ui/skins/VectorSkin.h"

class HSliderTrackHighlightSkin : public VectorSkin {
    RT_CLASS(HSliderTrackHighlightSkin)
public:
    HSliderTrackHighlightSkin();

    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
};
