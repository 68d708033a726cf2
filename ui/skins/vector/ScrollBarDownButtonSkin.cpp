/*
 * Supplies only the direction and size of the down arrow; vectorlook does the rest.
 */
#include "ui/skins/vector/ScrollBarDownButtonSkin.h"
#include "ui/skins/vector/VectorLook.h"

// The numbers are 15 and 17 as for the up arrow, and swapped for the left and right ones.
ScrollBarDownButtonSkin::ScrollBarDownButtonSkin() { vectorlook::initButtonPartSkin(this, 15, 17); }

void ScrollBarDownButtonSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    vectorlook::drawScrollArrowButton(this, vectorlook::ScrollArrow::Down, unscaledWidth, unscaledHeight);
}

RT_REGISTER_CLASS(ScrollBarDownButtonSkin, "org.zavevuzo.kivUI.skins.vector.ScrollBarDownButtonSkin", VectorSkin) { RT_METHOD(updateDisplayList); }
