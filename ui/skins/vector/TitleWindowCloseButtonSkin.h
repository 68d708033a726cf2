#pragma once
// The title window's close button: a 16 x 16 ring with a small cross, centred; darker when
// hovered, one pixel lower while pressed.
#include "ui/skins/VectorSkin.h"

class TitleWindowCloseButtonSkin : public VectorSkin {
    RT_CLASS(TitleWindowCloseButtonSkin)
public:
    TitleWindowCloseButtonSkin();

    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
    // The glyph with its top-left corner at (x, y).
    void drawCloseIcon(int color, double x, double y);
};
