#include "ui/skins/vector/HScrollBarSkin.h"
#include "runtime/ClassBuilder.h"
#include "ui/skins/vector/HScrollBarThumbSkin.h"
#include "ui/skins/vector/HScrollBarTrackSkin.h"
#include "ui/skins/vector/ScrollBarLeftButtonSkin.h"
#include "ui/skins/vector/ScrollBarRightButtonSkin.h"

HScrollBarSkin::HScrollBarSkin() {
    set_minWidth(50);
    set_minHeight(15);
}

void HScrollBarSkin::createChildren() {
    VectorSkin::createChildren();
    track = make<Button>();
    track->set_left(16);
    track->set_right(16);
    track->set_width(54);
    track->set_skinName(Dynamic(HScrollBarTrackSkin::staticClass()));
    addElement(track.get());
    decrementButton = make<Button>();
    decrementButton->set_left(0);
    decrementButton->set_skinName(Dynamic(ScrollBarLeftButtonSkin::staticClass()));
    addElement(decrementButton.get());
    incrementButton = make<Button>();
    incrementButton->set_right(0);
    incrementButton->set_skinName(Dynamic(ScrollBarRightButtonSkin::staticClass()));
    addElement(incrementButton.get());
    // The bar itself places the thumb; it sizes it down to the thumb skin's minimum.
    thumb = make<Button>();
    thumb->set_minWidth(15);
    thumb->set_skinName(Dynamic(HScrollBarThumbSkin::staticClass()));
    addElement(thumb.get());
}

void HScrollBarSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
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
