#include "ui/skins/vector/VSliderSkin.h"
#include "runtime/ClassBuilder.h"
#include "ui/components/Button.h"
#include "ui/components/UIAsset.h"
#include "ui/skins/vector/SliderThumbSkin.h"
#include "ui/skins/vector/VSliderTrackHighlightSkin.h"
#include "ui/skins/vector/VSliderTrackSkin.h"

VSliderSkin::VSliderSkin() {
    set_minWidth(11);
    set_minHeight(50);
}

void VSliderSkin::createChildren() {
    VectorSkin::createChildren();
    track = make<Button>();
    track->set_left(0);
    track->set_right(0);
    track->set_top(0);
    track->set_bottom(0);
    track->set_minHeight(33);
    track->set_height(100);
    track->set_tabEnabled(false);
    track->set_skinName(Dynamic(VSliderTrackSkin::staticClass()));
    addElement(track.get());

    trackHighlight = make<UIAsset>();
    trackHighlight->set_left(0);
    trackHighlight->set_right(0);
    trackHighlight->set_minHeight(33);
    trackHighlight->set_height(100);
    trackHighlight->set_tabEnabled(false);
    trackHighlight->set_skinName(Dynamic(VSliderTrackHighlightSkin::staticClass()));
    addElement(trackHighlight.get());

    thumb = make<Button>();
    thumb->set_left(0);
    thumb->set_right(0);
    thumb->set_width(11);
    thumb->set_height(11);
    thumb->set_tabEnabled(false);
    thumb->set_skinName(Dynamic(SliderThumbSkin::staticClass()));
    addElement(thumb.get());
}

void VSliderSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    set_alpha(get_currentState() == "disabled" ? 0.5 : 1);
}

RT_REGISTER_CLASS(VSliderSkin, "org.zavevuzo.kivUI.skins.vector.VSliderSkin", VectorSkin) {
    RT_FIELD(thumb);
    RT_FIELD(track);
    RT_FIELD(trackHighlight);
    RT_METHOD(createChildren);
    RT_METHOD(updateDisplayList);
}
