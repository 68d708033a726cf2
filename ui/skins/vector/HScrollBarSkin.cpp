/*
 * Assembles the scroll bar out of four buttons and controls only their common opacity.
 * createChildren passes each part field, paired with the skin class it wears, to one shared
 * helper.
 */
#include "ui/skins/vector/HScrollBarSkin.h"
#include "runtime/ClassBuilder.h"
#include "ui/skins/vector/HScrollBarThumbSkin.h"
#include "ui/skins/vector/HScrollBarTrackSkin.h"
#include "ui/skins/vector/ScrollBarLeftButtonSkin.h"
#include "ui/skins/vector/ScrollBarRightButtonSkin.h"
#include "ui/skins/vector/VectorLook.h"

HScrollBarSkin::HScrollBarSkin() {
    set_minWidth(50);
    set_minHeight(15);
}

void HScrollBarSkin::createChildren() {
    VectorSkin::createChildren();
    // The flag is false here, while HSliderSkin passes true to addSliderParts, so a flag can't be
    // copied from one helper's call to the other's.
    vectorlook::addScrollBarParts(this, false, track, Dynamic(HScrollBarTrackSkin::staticClass()), decrementButton,
                                  Dynamic(ScrollBarLeftButtonSkin::staticClass()), incrementButton,
                                  Dynamic(ScrollBarRightButtonSkin::staticClass()), thumb,
                                  Dynamic(HScrollBarThumbSkin::staticClass()));
}

void HScrollBarSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    // Alpha is written in both cases, so leaving the disabled state restores full opacity.
    set_alpha(get_currentState() == "disabled" ? 0.5 : 1);
}

RT_REGISTER_CLASS(HScrollBarSkin, "org.zavevuzo.kivUI.skins.vector.HScrollBarSkin", VectorSkin) {
    RT_FIELD(decrementButton);
    RT_FIELD(incrementButton);
    RT_FIELD(thumb);
    RT_FIELD(track);
    RT_METHOD(createChildren);
    RT_METHOD(updateDisplayList);
}
