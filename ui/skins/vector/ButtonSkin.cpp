/*
 * Builds one label and redraws a box that follows the current state. The state name is turned into
 * a look number, which the shared vectorlook code draws together with the label.
 */
#include "ui/skins/vector/ButtonSkin.h"
#include "kit/display/Graphics.h"
#include "ui/skins/vector/VectorLook.h"

ButtonSkin::ButtonSkin() {
    set_states(Array::of({Dynamic("up"), Dynamic("over"), Dynamic("down"), Dynamic("disabled")}));
    set_minHeight(21);
    set_minWidth(21);
}

void ButtonSkin::createChildren() {
    VectorSkin::createChildren();
    labelDisplay = vectorlook::makeLabel(5, 5, 3, 3);
    addElement(labelDisplay.get());
}

void ButtonSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    get_graphics()->clear();
    String state = get_currentState();
    // "disabled" shares look 0 with "up" and is told apart by the last argument of the draw call.
    // An unrecognised state gives -1.
    int look = state == "up" || state == "disabled" ? 0 : state == "over" ? 1 : state == "down" ? 2 : -1;
    vectorlook::drawButtonLook(this, labelDisplay.get(), look, unscaledWidth, unscaledHeight, state == "disabled");
}

RT_REGISTER_CLASS(ButtonSkin, "org.zavevuzo.kivUI.skins.vector.ButtonSkin", VectorSkin) {
    vectorlook::registerLabelDisplay(b, &ButtonSkin::labelDisplay);
    RT_METHOD(createChildren);
    RT_METHOD(updateDisplayList);
}
