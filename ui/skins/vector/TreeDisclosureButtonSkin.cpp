#include "ui/skins/vector/TreeDisclosureButtonSkin.h"
#include "kit/display/Graphics.h"
#include "ui/skins/vector/VectorLook.h"

TreeDisclosureButtonSkin::TreeDisclosureButtonSkin() {
    // Its host is a toggle button: the view-state machine keeps only listed names, so the
    // selected ones are listed too, or the open triangle would never show.
    set_states(vectorlook::selectableStates());
    set_height(9);
    set_width(9);
}

void TreeDisclosureButtonSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    Graphics* g = get_graphics();
    g->clear();
    // The glyph has fixed coordinates; the size only lays out the group.
    vectorlook::hitArea(g, 9, 9);
    String state = get_currentState();
    int color = 0x000000;
    bool open = false;
    if (state == "up" || state == "disabled" || state == "over" || state == "down") {
        color = _overColor;
    } else if (state == "overAndSelected" || state == "upAndSelected" || state == "downAndSelected" ||
               state == "disabledAndSelected") {
        color = _selectedColor;
        open = true;
    }
    set_alpha(state == "disabled" || state == "disabledAndSelected" ? 0.5 : 1);
    g->beginFill(color);
    if (open) {
        vectorlook::invisibleOutline(g);
        g->moveTo(1, 7);
        g->lineTo(7, 7);
        g->lineTo(7, 0);
        g->lineTo(1, 7);
    } else {
        g->moveTo(2, 0);
        g->lineTo(2, 9);
        g->lineTo(7, 5);
        g->lineTo(2, 0);
    }
    g->endFill();
}

RT_REGISTER_CLASS(TreeDisclosureButtonSkin, "org.zavevuzo.kivUI.skins.vector.TreeDisclosureButtonSkin",
                  VectorSkin) {
    RT_PROP(overColor);
    RT_PROP(selectedColor);
    RT_METHOD(updateDisplayList);
}
