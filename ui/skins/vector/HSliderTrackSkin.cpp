/*
 * Draws the track through the bar routine shared with the highlight, then sets the alpha from the
 * state.
 */
#include "ui/skins/vector/HSliderTrackSkin.h"
#include "runtime/ClassBuilder.h"
#include "ui/skins/vector/VSliderTrackSkin.h"

HSliderTrackSkin::HSliderTrackSkin() {
    set_states(Array::of({Dynamic("up"), Dynamic("over"), Dynamic("down"), Dynamic("disabled")}));
    set_currentState("up");
    set_minHeight(4);
    set_minWidth(15);
}

void HSliderTrackSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    // The final 4 is the length the bar must exceed to get its edge line: 4 pixels gives none, 5
    // gives one.
    VSliderTrackSkin::drawBar(this, false, unscaledWidth, unscaledHeight, Dynamic(0xDDDBDB), 0xBCBCBC, 4);
    set_alpha(get_currentState() == "disabled" ? 0.5 : 1);
}

RT_REGISTER_CLASS(HSliderTrackSkin, "org.zavevuzo.kivUI.skins.vector.HSliderTrackSkin", VectorSkin) {
    RT_METHOD(updateDisplayList);
}
