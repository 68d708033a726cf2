/*
 * Binds the shared arrow-button drawing to the left direction.
 */
#include "ui/skins/vector/ScrollBarLeftButtonSkin.h"
#include "ui/skins/vector/VectorLook.h"

ScrollBarLeftButtonSkin::ScrollBarLeftButtonSkin() { vectorlook::initButtonPartSkin(this, 17, 15); }

// No state is passed on: the helper receives the skin itself, along with the direction and the
// current size.
void ScrollBarLeftButtonSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    vectorlook::drawScrollArrowButton(this, vectorlook::ScrollArrow::Left, unscaledWidth, unscaledHeight);
}

RT_REGISTER_CLASS(ScrollBarLeftButtonSkin, "org.zavevuzo.kivUI.skins.vector.ScrollBarLeftButtonSkin", VectorSkin) { RT_METHOD(updateDisplayList); }
