/*
 * Draws the highlight of a vertical slider through the track's own drawBar, so both bars share one
 * width and one rounding and lie exactly over each other at equal widths. The fill is entry 2 of
 * the theme's fill table, read again on each pass.
 */
#include "ui/skins/vector/VSliderTrackHighlightSkin.h"
#include "runtime/ClassBuilder.h"
#include "ui/skins/vector/VSliderTrackSkin.h"

VSliderTrackHighlightSkin::VSliderTrackHighlightSkin() {
    set_minHeight(15);
    set_minWidth(4);
}

void VSliderTrackHighlightSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    // The edge line shows only from 6 pixels on, one more than the track's.
    VSliderTrackSkin::drawBar(this, true, unscaledWidth, unscaledHeight, VectorSkin::get_fillColors()->get(2),
                              0x457CB2, 5);
}

RT_REGISTER_CLASS(VSliderTrackHighlightSkin, "org.zavevuzo.kivUI.skins.vector.VSliderTrackHighlightSkin",
                  VectorSkin) {
    RT_METHOD(updateDisplayList);
}
