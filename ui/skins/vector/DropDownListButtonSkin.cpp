/*
 * Draws the box for the current state, a two-line groove near the right end and an arrow beyond
 * it. One chain of state tests chooses the look and the matching groove and arrow colours. Narrow
 * or flat sizes drop the groove, and narrow ones the arrow too.
 */
#include "ui/skins/vector/DropDownListButtonSkin.h"
#include "kit/display/Graphics.h"
#include "ui/skins/vector/VectorLook.h"

DropDownListButtonSkin::DropDownListButtonSkin() {
    set_states(Array::of({Dynamic("up"), Dynamic("over"), Dynamic("down"), Dynamic("disabled")}));
    set_minHeight(25);
    set_minWidth(22);
}

void DropDownListButtonSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    Graphics* g = get_graphics();
    g->clear();
    double w = unscaledWidth, h = unscaledHeight;
    int arrow = 0x000000;
    // An unrecognised state keeps -1 and so gets neither box nor groove, but still a black arrow.
    int look = -1;
    int grooveLeft = 0, grooveRight = 0;
    String state = get_currentState();
    if (state == "up" || state == "disabled") {
        look = 0;
        grooveLeft = 0xE4E4E4;
        grooveRight = 0xF9F9F9;
        arrow = vectorlook::textColor(0);
    } else if (state == "over") {
        look = 1;
        grooveLeft = 0x3C74AB;
        grooveRight = 0x6A9FD3;
        arrow = vectorlook::textColor(1);
    } else if (state == "down") {
        look = 2;
        grooveLeft = 0x787878;
        grooveRight = 0xA4A4A4;
        arrow = vectorlook::textColor(1);
    }
    if (look >= 0) {
        vectorlook::drawBox(this, look, w, h, Dynamic(VectorSkin::get_cornerRadius()));
        // The groove needs room on both axes: at width 21 its first line would fall on the left
        // edge, and at height 2 the lines would run from 1 to 1 and have no length.
        if (w > 21 && h > 2) {
            drawLine(w - 21, 1, w - 21, h - 1, grooveLeft, nullptr);
            drawLine(w - 20, 1, w - 20, h - 1, grooveRight, nullptr);
        }
    }
    if (w > 21) {
        vectorlook::invisibleOutline(g);
        g->beginFill(arrow);
        // Placed from the right edge, so the arrow keeps its position as the list widens. At width
        // 100 the groove is at 79 and 80, the arrow spans 86.5 to 93.5 and its tip is at 90.
        g->moveTo(w - 10, h / 2 + 3);
        g->lineTo(w - 13.5, h / 2 - 2);
        g->lineTo(w - 6.5, h / 2 - 2);
        g->lineTo(w - 10, h / 2 + 3);
        g->endFill();
    }
    set_alpha(state == "disabled" ? 0.5 : 1);
}

RT_REGISTER_CLASS(DropDownListButtonSkin, "org.zavevuzo.kivUI.skins.vector.DropDownListButtonSkin", VectorSkin) {
    RT_METHOD(updateDisplayList);
}
