/*
 * Draws the button box for the current state and then a filled triangle over it. The state picks
 * both the box look and the arrow colour, and the whole skin fades to half alpha when disabled.
 */
#include "ui/skins/vector/ComboBoxButtonSkin.h"
#include "kit/display/Graphics.h"
#include "ui/skins/vector/VectorLook.h"

ComboBoxButtonSkin::ComboBoxButtonSkin() {
    set_states(Array::of({Dynamic("up"), Dynamic("over"), Dynamic("down"), Dynamic("disabled")}));
    set_minHeight(23);
    set_minWidth(20);
}

void ComboBoxButtonSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    Graphics* g = get_graphics();
    g->clear();
    double w = unscaledWidth, h = unscaledHeight;
    double radius = VectorSkin::get_cornerRadius();
    // The button closes the text input on its right: only the right-hand corners round.
    auto corners = DynamicObject::of(
        {{"bl", Dynamic(0)}, {"br", Dynamic(radius)}, {"tl", Dynamic(0)}, {"tr", Dynamic(radius)}});
    int arrow = 0x000000;
    // Stays -1 for an unrecognised state: the box is then skipped, while the arrow is still drawn,
    // in black.
    int look = -1;
    String state = get_currentState();
    if (state == "up" || state == "disabled") {
        look = 0;
        arrow = vectorlook::textColor(0);
    } else if (state == "over") {
        look = 1;
        arrow = vectorlook::textColor(1);
    } else if (state == "down") {
        look = 2;
        // Text colours have their own numbering here: "down" uses box look 2 but shares text
        // colour 1 with "over".
        arrow = vectorlook::textColor(1);
    }
    if (look >= 0) vectorlook::drawBox(this, look, w, h, Dynamic(corners.get()));
    set_alpha(state == "disabled" ? 0.5 : 1);
    vectorlook::invisibleOutline(g);
    g->beginFill(arrow);
    // The triangle is 7 wide and 5 high around the centre. At the minimum size of 20 x 23 its tip
    // is at (10, 14.5) and its base runs from 6.5 to 13.5 at y 9.5.
    g->moveTo(w / 2, h / 2 + 3);
    g->lineTo(w / 2 - 3.5, h / 2 - 2);
    g->lineTo(w / 2 + 3.5, h / 2 - 2);
    g->lineTo(w / 2, h / 2 + 3);
    g->endFill();
}

RT_REGISTER_CLASS(ComboBoxButtonSkin, "org.zavevuzo.kivUI.skins.vector.ComboBoxButtonSkin", VectorSkin) {
    RT_METHOD(updateDisplayList);
}
