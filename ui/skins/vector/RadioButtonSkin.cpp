/*
 * Draws the radio button's circle and dot from the current state beside a label made once in
 * createChildren. One lookup gives the box's look, whether a dot is shown and the dot's colour.
 */
#include "ui/skins/vector/RadioButtonSkin.h"
#include <algorithm>
#include "kit/display/Graphics.h"
#include "compat/avatar/Utils.h"
#include "ui/skins/vector/VectorLook.h"

RadioButtonSkin::RadioButtonSkin() { set_states(vectorlook::selectableStates()); }

void RadioButtonSkin::createChildren() {
    VectorSkin::createChildren();
    labelDisplay = vectorlook::makeLabel(16, 0, 3, 3, 0);
    addElement(labelDisplay.get());
}

void RadioButtonSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    Graphics* g = get_graphics();
    g->clear();
    vectorlook::hitArea(g, unscaledWidth, unscaledHeight);
    // A height of 20 gives a top of 3; a skin lower than 14 would give a negative value, so the
    // circle is held at 0.
    double top = std::max(0.0, Utils::floatRound((unscaledHeight - 14) * 0.5));
    String state = get_currentState();
    auto [look, mark, markColor] = vectorlook::selectableLook(state);
    // A negative look leaves only the hit area, with neither circle nor dot.
    if (look >= 0) {
        // Radius 7 makes the 14 x 14 box a circle.
        drawCurrentState(0, top, 14, 14, vectorlook::borderColor(look), vectorlook::bottomLineColor(look),
                         vectorlook::fillPair(look).get(), Dynamic(7), nullptr);
        if (mark) {
            vectorlook::invisibleOutline(g);
            g->beginFill(markColor);
            // The centre is half the 14-pixel box from its left and top, so the dot stays in the
            // middle wherever top falls.
            g->drawCircle(7, top + 7, 3);
            g->endFill();
        }
    }
    set_alpha(state == "disabled" || state == "disabledAndSelected" ? 0.5 : 1);
}

RT_REGISTER_CLASS(RadioButtonSkin, "org.zavevuzo.kivUI.skins.vector.RadioButtonSkin", VectorSkin) {
    vectorlook::registerLabelDisplay(b, &RadioButtonSkin::labelDisplay);
    RT_METHOD(createChildren);
    RT_METHOD(updateDisplayList);
}
