/*
 * Binds the shared arrow-button drawing to the right direction.
 */
#include "ui/skins/vector/ScrollBarRightButtonSkin.h"
#include "ui/skins/vector/VectorLook.h"

// Uses the same 17 and 15 as the left button, so the two ends of the horizontal bar match.
ScrollBarRightButtonSkin::ScrollBarRightButtonSkin() { vectorlook::initButtonPartSkin(this, 17, 15); }

void ScrollBarRightButtonSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    vectorlook::drawScrollArrowButton(this, vectorlook::ScrollArrow::Right, unscaledWidth, unscaledHeight);
}

RT_REGISTER_CLASS(ScrollBarRightButtonSkin, "org.zavevuzo.kivUI.skins.vector.ScrollBarRightButtonSkin", VectorSkin) { RT_METHOD(updateDisplayList); }
