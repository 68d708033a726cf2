#include "ui/skins/vector/ScrollBarRightButtonSkin.h"
#include "kit/display/Graphics.h"
#include "ui/skins/vector/VectorLook.h"

ScrollBarRightButtonSkin::ScrollBarRightButtonSkin() {
    set_states(vectorlook::buttonStates());
    set_currentState("up");
    set_minHeight(15);
    set_minWidth(17);
}

void ScrollBarRightButtonSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    Graphics* g = get_graphics();
    g->clear();
    double w = unscaledWidth, h = unscaledHeight;
    String state = get_currentState();
    int arrowColor = 0x000000;
    int i = vectorlook::buttonLook(state);
    if (i >= 0) {
        vectorlook::drawBox(this, i, w, h, Dynamic(0));
        arrowColor = vectorlook::textColor(i == 0 ? 0 : 1);
    }
    set_alpha(state == "disabled" ? 0.5 : 1);
    // The triangle keeps its size and stays centred however the button is stretched.
    double cx = w * 0.5, cy = h * 0.5;
    vectorlook::invisibleOutline(g);
    g->beginFill(unsigned(arrowColor));
    g->moveTo(cx + 3, cy);
    g->lineTo(cx - 2, cy - 3.5);
    g->lineTo(cx - 2, cy + 3.5);
    g->lineTo(cx + 3, cy);
    g->endFill();
}

RT_REGISTER_CLASS(ScrollBarRightButtonSkin, "org.zavevuzo.kivUI.skins.vector.ScrollBarRightButtonSkin", VectorSkin) { RT_METHOD(updateDisplayList); }
