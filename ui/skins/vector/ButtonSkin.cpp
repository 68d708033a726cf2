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
    int look = -1;
    int text = 0x000000;
    if (state == "up" || state == "disabled") {
        look = 0;
        text = vectorlook::textColor(0);
    } else if (state == "over") {
        look = 1;
        text = vectorlook::textColor(1);
    } else if (state == "down") {
        look = 2;
        text = vectorlook::textColor(1);
    }
    if (look >= 0)
        vectorlook::drawBox(this, look, unscaledWidth, unscaledHeight, Dynamic(VectorSkin::get_cornerRadius()));
    if (labelDisplay) vectorlook::paintLabel(labelDisplay.get(), text);
    set_alpha(state == "disabled" ? 0.5 : 1);
}

RT_REGISTER_CLASS(ButtonSkin, "org.zavevuzo.kivUI.skins.vector.ButtonSkin", VectorSkin) {
    vectorlook::registerLabelDisplay(b, &ButtonSkin::labelDisplay);
    RT_METHOD(createChildren);
    RT_METHOD(updateDisplayList);
}
