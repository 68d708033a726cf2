#pragma once
// The progress bar's value bar: the theme's pressed fill colour with a darker top line once
// it is wider than 5 px. It leaves its alpha alone.
#include "ui/skins/VectorSkin.h"

class ProgressBarThumbSkin : public VectorSkin {
    RT_CLASS(ProgressBarThumbSkin)
public:
    ProgressBarThumbSkin();

    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
};
