/*
 * Adds two parts over whatever PanelSkin has built: first the move area, then the close button.
 * That order matters, because the two overlap.
 */
#include "ui/skins/vector/TitleWindowSkin.h"
#include "ui/components/Button.h"
#include "ui/skins/vector/TitleWindowCloseButtonSkin.h"
#include "ui/skins/vector/VectorLook.h"

void TitleWindowSkin::createChildren() {
    PanelSkin::createChildren();
    moveArea = make<Group>();
    moveArea->set_left(0);
    moveArea->set_right(0);
    moveArea->set_top(0);
    // A close button 16 high at top 7 ends at y 23, so it lies wholly within these 30 pixels.
    moveArea->set_height(30);
    addElement(moveArea.get());

    closeButton = make<Button>();
    closeButton->set_skinName(Dynamic(TitleWindowCloseButtonSkin::staticClass()));
    closeButton->set_right(7);
    closeButton->set_top(7);
    // Added after the move area, so it is in front and gets the presses on its own rectangle.
    addElement(closeButton.get());
}

RT_REGISTER_CLASS(TitleWindowSkin, "org.zavevuzo.kivUI.skins.vector.TitleWindowSkin", PanelSkin) {
    vectorlook::registerPart(b, "closeButton", &TitleWindowSkin::closeButton);
    vectorlook::registerPart(b, "moveArea", &TitleWindowSkin::moveArea);
    RT_METHOD(createChildren);
}
