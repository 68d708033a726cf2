#pragma once
// The vertical slider's highlight: the track's bar in the theme's selection blue with a
// darker left edge; it keeps its alpha (the slider's skin fades it).
#include "ui/skins/VectorSkin.h"

class VSliderTrackHighlightSkin : public VectorSkin {
    RT_CLASS(VSliderTrackHighlightSkin)
public:
    VSliderTrackHighlightSkin();

    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
};
