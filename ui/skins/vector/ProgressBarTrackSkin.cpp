/*
 * Draws the track and supplies the static routine that ProgressBarThumbSkin also paints with; a
 * change to drawBar therefore alters both bars.
 */
#include "ui/skins/vector/ProgressBarTrackSkin.h"
#include <cmath>
#include "kit/display/Graphics.h"
#include "kit/geom/Matrix.h"
#include "runtime/ClassBuilder.h"
#include "ui/skins/vector/VectorLook.h"

ProgressBarTrackSkin::ProgressBarTrackSkin() {
    set_minHeight(10);
    set_minWidth(30);
}

// Clears the given skin's graphics first, so a caller must add any drawing of its own afterwards.
void ProgressBarTrackSkin::drawBar(VectorSkin* skin, double w, double h, int color, int lineColor, double lineAbove) {
    Graphics* g = skin->get_graphics();
    g->clear();
    vectorlook::hitArea(g, w, h);
    g->lineStyle();
    skin->drawRoundRect(0, 0, w, h, Dynamic(0), Dynamic(color), Dynamic(1),
                        skin->verticalGradientMatrix(0, 0, w, h).get());
    // The line stops a pixel short of each end, running from 1 to 29 on a bar 30 wide.
    if (w > lineAbove) skin->drawLine(1, 0, w - 1, 0, lineColor);
}

void ProgressBarTrackSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    drawBar(this, unscaledWidth, unscaledHeight, 0xDDDBDB, 0xBCBCBC, 4);
    set_alpha(get_currentState() == "disabled" ? 0.5 : 1);
}

RT_REGISTER_CLASS(ProgressBarTrackSkin, "org.zavevuzo.kivUI.skins.vector.ProgressBarTrackSkin", VectorSkin) {
    RT_METHOD(updateDisplayList);
}
