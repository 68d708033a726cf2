/*
 * Draws the slider's narrow bar, for the track itself and, through the static drawBar, for other
 * skins that pass their own colours. The layout pass redraws the bar from scratch and then sets
 * the alpha from the state.
 */
#include "ui/skins/vector/VSliderTrackSkin.h"
#include "kit/display/Graphics.h"
#include "kit/geom/Matrix.h"
#include "runtime/ClassBuilder.h"
#include "compat/avatar/Utils.h"
#include "ui/skins/vector/VectorLook.h"

VSliderTrackSkin::VSliderTrackSkin() {
    set_states(Array::of({Dynamic("up"), Dynamic("over"), Dynamic("down"), Dynamic("disabled")}));
    set_currentState("up");
    set_minHeight(15);
    set_minWidth(4);
}

void VSliderTrackSkin::drawBar(VectorSkin* skin, bool vertical, double w, double h, const Dynamic& color,
                               int lineColor, double lineAbove) {
    Graphics* g = skin->get_graphics();
    g->clear();
    // Laid down before the bar so that it stays underneath; the pointer is taken beside the
    // 4-pixel bar too.
    vectorlook::hitArea(g, w, h);
    g->lineStyle();
    if (vertical) {
        // Half the width less half the bar: w = 12 gives x = 4, leaving 4 pixels on each side.
        double x = Utils::floatRound(w * 0.5 - 2);
        skin->drawRoundRect(x, 0, 4, h, Dynamic(1), color, Dynamic(1), skin->verticalGradientMatrix(x, 0, 4, h).get());
        // The test is strict: with a limit of 4, a height of 4 gets no line and a height of 5 gets
        // one from 1 to 4.
        if (h > lineAbove) skin->drawLine(x, 1, x, h - 1, lineColor);
    } else {
        double y = Utils::floatRound(h * 0.5 - 2);
        skin->drawRoundRect(0, y, w, 4, Dynamic(1), color, Dynamic(1), skin->verticalGradientMatrix(0, y, w, 4).get());
        if (w > lineAbove) skin->drawLine(1, y, w - 1, y, lineColor);
    }
}

void VSliderTrackSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    drawBar(this, true, unscaledWidth, unscaledHeight, Dynamic(0xDDDBDB), 0xBCBCBC, 4);
    set_alpha(get_currentState() == "disabled" ? 0.5 : 1);
}

RT_REGISTER_CLASS(VSliderTrackSkin, "org.zavevuzo.kivUI.skins.vector.VSliderTrackSkin", VectorSkin) {
    RT_METHOD(updateDisplayList);
}
