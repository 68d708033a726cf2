#pragma once
// The vertical slider's track: a 4-pixel bar centred across the skin with a darker left
// edge, over an invisible hit area that takes clicks along the whole skin.
#include "ui/skins/VectorSkin.h"

class VSliderTrackSkin : public VectorSkin {
    RT_CLASS(VSliderTrackSkin)
public:
    VSliderTrackSkin();

    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;

    // ---- Shared by the slider track and highlight skins ----
    // Clears the skin, lays the hit area and draws the 4-pixel bar in color centred across
    // w (vertical) or h, with its edge line in lineColor when the bar is longer than
    // lineAbove.
    static void drawBar(VectorSkin* skin, bool vertical, double w, double h, const Dynamic& color, int lineColor,
                        double lineAbove);
};
