/*
 * Draws a box, an optional check mark and a hit area into the skin's own graphics, with the label
 * as a child beside them. The state decides the look, the mark and its colour through
 * vectorlook::selectableLook().
 */
#include "ui/skins/vector/CheckBoxSkin.h"
#include <algorithm>
#include "kit/display/Graphics.h"
#include "compat/avatar/Utils.h"
#include "ui/skins/vector/VectorLook.h"

CheckBoxSkin::CheckBoxSkin() { set_states(vectorlook::selectableStates()); }

void CheckBoxSkin::createChildren() {
    VectorSkin::createChildren();
    // The label begins at 16, two pixels clear of the 14-pixel box.
    labelDisplay = vectorlook::makeLabel(16, 0, 3, 3, 0);
    addElement(labelDisplay.get());
}

void CheckBoxSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    Graphics* g = get_graphics();
    g->clear();
    // Must follow clear(), which would wipe it, and stands outside the look test so that it is
    // drawn in any state.
    vectorlook::hitArea(g, unscaledWidth, unscaledHeight);
    // Centres the box: a height of 24 gives (24 - 14) * 0.5 = 5. Below 14 the result would be
    // negative, so it is held at 0 and the box stays at the top edge.
    double top = std::max(0.0, Utils::floatRound((unscaledHeight - 14) * 0.5));
    String state = get_currentState();
    auto [look, mark, markColor] = vectorlook::selectableLook(state);
    if (look >= 0) {
        drawCurrentState(0, top, 14, 14, vectorlook::borderColor(look), vectorlook::bottomLineColor(look),
                         vectorlook::fillPair(look).get(), Dynamic(), nullptr);
        if (mark) {
            vectorlook::invisibleOutline(g);
            g->beginFill(markColor);
            // The outline is relative to top and stays inside the box, from 3 to 13 across and 1
            // to 10 down. It ends where it began to close the shape.
            g->moveTo(3, top + 5);
            g->lineTo(5, top + 10);
            g->lineTo(7, top + 10);
            g->lineTo(12, top + 2);
            g->lineTo(13, top + 1);
            g->lineTo(11, top + 1);
            g->lineTo(6.5, top + 7);
            g->lineTo(5, top + 5);
            g->lineTo(3, top + 5);
            g->endFill();
        }
    }
    set_alpha(state == "disabled" || state == "disabledAndSelected" ? 0.5 : 1);
}

RT_REGISTER_CLASS(CheckBoxSkin, "org.zavevuzo.kivUI.skins.vector.CheckBoxSkin", VectorSkin) {
    vectorlook::registerLabelDisplay(b, &CheckBoxSkin::labelDisplay);
    RT_METHOD(createChildren);
    RT_METHOD(updateDisplayList);
}
