/*
 * Paints the highlight with VSliderTrackSkin's bar routine, which the horizontal track uses too,
 * so the two bars keep matching shapes.
 */
#include "ui/skins/vector/HSliderTrackHighlightSkin.h"
#include "runtime/ClassBuilder.h"
#include "ui/skins/vector/VSliderTrackSkin.h"

HSliderTrackHighlightSkin::HSliderTrackHighlightSkin() {
    set_minHeight(4);
    set_minWidth(15);
}

// The fill colour is read again on each pass, so a changed colour shows at the next redraw.
void HSliderTrackHighlightSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    // The edge line shows only from 6 pixels on, one more than the track's.
    VSliderTrackSkin::drawBar(this, false, unscaledWidth, unscaledHeight, VectorSkin::get_fillColors()->get(2),
                              0x457CB2, 5);
}

RT_REGISTER_CLASS(HSliderTrackHighlightSkin, "org.zavevuzo.kivUI.skins.vector.HSliderTrackHighlightSkin",
                  VectorSkin) {
    RT_METHOD(updateDisplayList);
}
