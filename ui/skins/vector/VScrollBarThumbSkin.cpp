/*
 * Redraws the thumb on each display update, using the look that vectorlook::buttonLook gives for
 * the current state.
 */
#include "ui/skins/vector/VScrollBarThumbSkin.h"
#include "kit/display/Graphics.h"
#include "ui/skins/vector/VectorLook.h"

VScrollBarThumbSkin::VScrollBarThumbSkin() {
    set_states(vectorlook::buttonStates());
    set_currentState("up");
    set_minHeight(15);
    set_minWidth(15);
}

void VScrollBarThumbSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    get_graphics()->clear();
    String state = get_currentState();
    int i = vectorlook::buttonLook(state);
    // A negative look means the state has no box, and the thumb stays cleared.
    if (i >= 0) vectorlook::drawAcrossBox(this, i, unscaledWidth, unscaledHeight);
    // Written for every state, so a re-enabled thumb becomes opaque again.
    set_alpha(state == "disabled" ? 0.5 : 1);
}

RT_REGISTER_CLASS(VScrollBarThumbSkin, "org.zavevuzo.kivUI.skins.vector.VScrollBarThumbSkin", VectorSkin) {
    RT_METHOD(updateDisplayList);
}
