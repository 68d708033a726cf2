/*
 * Paints a slider thumb from its view state: each display update clears the old drawing, turns the
 * state name into a look index and draws that box.
 */
#include "ui/skins/vector/SliderThumbSkin.h"
#include "kit/display/Graphics.h"
#include "runtime/ClassBuilder.h"
#include "ui/skins/vector/VectorLook.h"

SliderThumbSkin::SliderThumbSkin() {
    set_states(Array::of({Dynamic("up"), Dynamic("over"), Dynamic("down"), Dynamic("disabled")}));
    set_currentState("up");
    set_minHeight(12);
    set_minWidth(12);
}

void SliderThumbSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    get_graphics()->clear();
    String state = get_currentState();
    // "up" and "disabled" share look 0 and differ only in alpha; an unlisted name gives -1 and
    // leaves the thumb undrawn.
    int look = state == "up" || state == "disabled" ? 0 : state == "over" ? 1 : state == "down" ? 2 : -1;
    // Radius 6 is half of 12, so the corner arcs meet in a circle.
    if (look >= 0) vectorlook::drawBox(this, look, 12, 12, Dynamic(6));
    set_alpha(state == "disabled" ? 0.5 : 1);
}

RT_REGISTER_CLASS(SliderThumbSkin, "org.zavevuzo.kivUI.skins.vector.SliderThumbSkin", VectorSkin) {
    RT_METHOD(updateDisplayList);
}
