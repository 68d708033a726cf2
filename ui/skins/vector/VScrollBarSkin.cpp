/*
 * Assembles a vertical scroll bar from four buttons and sets its opacity by state. The parts and
 * their skin classes go to vectorlook::addScrollBarParts, which creates and places them; the bar
 * keeps the references as its skin parts.
 */
#include "ui/skins/vector/VScrollBarSkin.h"
#include "runtime/ClassBuilder.h"
#include "ui/skins/vector/ScrollBarDownButtonSkin.h"
#include "ui/skins/vector/ScrollBarUpButtonSkin.h"
#include "ui/skins/vector/VScrollBarThumbSkin.h"
#include "ui/skins/vector/VScrollBarTrackSkin.h"
#include "ui/skins/vector/VectorLook.h"

VScrollBarSkin::VScrollBarSkin() {
    set_minWidth(15);
    set_minHeight(50);
}

void VScrollBarSkin::createChildren() {
    VectorSkin::createChildren();
    // Each part is followed by its skin class, so the pairs must stay together: the up arrow
    // belongs to decrementButton and the down arrow to incrementButton. The flag true selects the
    // vertical arrangement.
    vectorlook::addScrollBarParts(this, true, track, Dynamic(VScrollBarTrackSkin::staticClass()), decrementButton,
                                  Dynamic(ScrollBarUpButtonSkin::staticClass()), incrementButton,
                                  Dynamic(ScrollBarDownButtonSkin::staticClass()), thumb,
                                  Dynamic(VScrollBarThumbSkin::staticClass()));
}

void VScrollBarSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    // Alpha on the skin dims all four buttons together, as they are its children.
    set_alpha(get_currentState() == "disabled" ? 0.5 : 1);
}

RT_REGISTER_CLASS(VScrollBarSkin, "org.zavevuzo.kivUI.skins.vector.VScrollBarSkin", VectorSkin) {
    RT_FIELD(decrementButton);
    RT_FIELD(incrementButton);
    RT_FIELD(thumb);
    RT_FIELD(track);
    RT_METHOD(createChildren);
    RT_METHOD(updateDisplayList);
}
