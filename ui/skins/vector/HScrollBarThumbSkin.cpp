/*
 * Maps the thumb's button state to a look index and repaints the matching box on each display
 * pass.
 */
#include "ui/skins/vector/HScrollBarThumbSkin.h"
#include "kit/display/Graphics.h"
#include "ui/skins/vector/VectorLook.h"

HScrollBarThumbSkin::HScrollBarThumbSkin() {
    set_states(vectorlook::buttonStates());
    set_currentState("up");
    set_minHeight(15);
    set_minWidth(15);
}

void HScrollBarThumbSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    get_graphics()->clear();
    String state = get_currentState();
    int i = vectorlook::buttonLook(state);
    // A negative index means the state has no look; nothing is drawn then, and the graphics stay
    // empty after the clear above.
    if (i >= 0) vectorlook::drawBox(this, i, unscaledWidth, unscaledHeight, Dynamic(1));
    set_alpha(state == "disabled" ? 0.5 : 1);
}

RT_REGISTER_CLASS(HScrollBarThumbSkin, "org.zavevuzo.kivUI.skins.vector.HScrollBarThumbSkin", VectorSkin) {
    RT_METHOD(updateDisplayList);
}
