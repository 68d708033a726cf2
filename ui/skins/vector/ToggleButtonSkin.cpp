/*
 * Reduces the view states of a toggle button to three looks and leaves the box, label and opacity
 * to vectorlook::drawButtonLook. The constructor lists the selectable states and starts in "up";
 * createChildren makes the label that each display update then passes on.
 */
#include "ui/skins/vector/ToggleButtonSkin.h"
#include "kit/display/Graphics.h"
#include "ui/skins/vector/VectorLook.h"

ToggleButtonSkin::ToggleButtonSkin() {
    set_states(vectorlook::selectableStates());
    set_currentState("up");
}

void ToggleButtonSkin::createChildren() {
    VectorSkin::createChildren();
    labelDisplay = vectorlook::makeLabel(5, 5, 3, 3);
    addElement(labelDisplay.get());
}

void ToggleButtonSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    get_graphics()->clear();
    String state = get_currentState();
    // Stays -1 for a state that no branch names.
    int look = -1;
    if (state == "up" || state == "disabled") look = 0;
    else if (state == "over") look = 1;
    // Every selected state shows pressed.
    else if (state == "down" || state == "overAndSelected" || state == "upAndSelected" ||
             state == "downAndSelected" || state == "disabledAndSelected")
        look = 2;
    // Disabled is passed apart from the look, since the look alone cannot tell it: "disabled"
    // shares 0 with "up", and "disabledAndSelected" shares 2 with "down".
    vectorlook::drawButtonLook(this, labelDisplay.get(), look, unscaledWidth, unscaledHeight,
                               state == "disabled" || state == "disabledAndSelected");
}

RT_REGISTER_CLASS(ToggleButtonSkin, "org.zavevuzo.kivUI.skins.vector.ToggleButtonSkin", VectorSkin) {
    vectorlook::registerLabelDisplay(b, &ToggleButtonSkin::labelDisplay);
    RT_METHOD(createChildren);
    RT_METHOD(updateDisplayList);
}
