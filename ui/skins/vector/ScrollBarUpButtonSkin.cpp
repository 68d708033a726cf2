/*
 * Gives the shared arrow-button drawing its up direction.
 */
#include "ui/skins/vector/ScrollBarUpButtonSkin.h"
#include "ui/skins/vector/VectorLook.h"

// Must agree with the down button's 15 and 17 if the two arrows are to stay the same size.
ScrollBarUpButtonSkin::ScrollBarUpButtonSkin() { vectorlook::initButtonPartSkin(this, 15, 17); }

void ScrollBarUpButtonSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    vectorlook::drawScrollArrowButton(this, vectorlook::ScrollArrow::Up, unscaledWidth, unscaledHeight);
}

RT_REGISTER_CLASS(ScrollBarUpButtonSkin, "org.zavevuzo.kivUI.skins.vector.ScrollBarUpButtonSkin", VectorSkin) { RT_METHOD(updateDisplayList); }
