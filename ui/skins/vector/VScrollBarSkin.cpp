#include "ui/skins/vector/VScrollBarSkin.h"
#include "runtime/ClassBuilder.h"
#include "ui/skins/vector/ScrollBarDownButtonSkin.h"
#include "ui/skins/vector/ScrollBarUpButtonSkin.h"
#include "ui/skins/vector/VScrollBarThumbSkin.h"
#include "ui/skins/vector/VScrollBarTrackSkin.h"

VScrollBarSkin::VScrollBarSkin() {
    set_minWidth(15);
    set_minHeight(50);
}

void VScrollBarSkin::createChildren() {
    VectorSkin::createChildren();
    track = make<Button>();
    track->set_top(16);
    track->set_bottom(16);
    track->set_height(54);
    track->set_skinName(Dynamic(VScrollBarTrackSkin::staticClass()));
    addElement(track.get());
    decrementButton = make<Button>();
    decrementButton->set_top(0);
    decrementButton->set_skinName(Dynamic(ScrollBarUpButtonSkin::staticClass()));
    addElement(decrementButton.get());
    incrementButton = make<Button>();
    incrementButton->set_bottom(0);
    incrementButton->set_skinName(Dynamic(ScrollBarDownButtonSkin::staticClass()));
    addElement(incrementButton.get());
    // The bar itself places the thumb; it sizes it down to the thumb skin's minimum.
    thumb = make<Button>();
    thumb->set_minHeight(15);
    thumb->set_skinName(Dynamic(VScrollBarThumbSkin::staticClass()));
    addElement(thumb.get());
}

void VScrollBarSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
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
