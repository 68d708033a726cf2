#pragma once
// The progress bar's grey track: a flat bar with a darker top line once it is wider than
// 4 px, half transparent in the "disabled" state.
#include "ui/skins/VectorSkin.h"

class ProgressBarTrackSkin : public VectorSkin {
    RT_CLASS(ProgressBarTrackSkin)
public:
    ProgressBarTrackSkin();

    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;

    // A flat bar of one colour over an invisible hit area, with a top line of lineColor
    // when wider than lineAbove.
    static void drawBar(VectorSkin* skin, double w, double h, int color, int lineColor, double lineAbove);
};
