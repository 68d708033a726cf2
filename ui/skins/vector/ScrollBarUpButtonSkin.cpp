#include "ui/skins/vector/ScrollBarUpButtonSkin.h"
#include "kit/display/Graphics.h"
#include "ui/skins/vector/VectorLook.h"

ScrollBarUpButtonSkin::ScrollBarUpButtonSkin() {
    set_states(vectorlook::buttonStates());
    set_currentState("up");
    set_minHeight(17);
    set_minWidth(15);
}

void ScrollBarUpButtonSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    Graphics* g = get_graphics();
    g->clear();
    double w = unscaledWidth, h = unscaledHeight;
    String state = get_currentState();
    int arrowColor = 0x000000;
    int i = vectorlook::buttonLook(state);
    if (i >= 0) {
        vectorlook::drawAcrossBox(this, i, w, h);
        arrowColor = vectorlook::textColor(i == 0 ? 0 : 1);
    }
    set_alpha(state == "disabled" ? 0.5 : 1);
    // The triangle keeps its size and stays centred however the button is stretched.
    double cx = w * 0.5, cy = h * 0.5;
    vectorlook::invisibleOutline(g);
    g->beginFill(unsigned(arrowColor));
    g->moveTo(cx, cy - 3);
    g->lineTo(cx - 3.5, cy + 2);
    g->lineTo(cx + 3.5, cy + 2);
    g->lineTo(cx, cy - 3);
    g->endFill();
}

RT_REGISTER_CLASS(ScrollBarUpButtonSkin, "org.zavevuzo.kivUI.skins.vector.ScrollBarUpButtonSkin", VectorSkin) { RT_METHOD(updateDisplayList); }
