#include "ui/skins/vector/HSliderSkin.h"
#include "runtime/ClassBuilder.h"
#include "ui/components/Button.h"
#include "ui/components/UIAsset.h"
#include "ui/skins/vector/HSliderTrackHighlightSkin.h"
#include "ui/skins/vector/HSliderTrackSkin.h"
#include "ui/skins/vector/SliderThumbSkin.h"

HSliderSkin::HSliderSkin() {
    set_minWidth(50);
    set_minHeight(11);
}

void HSliderSkin::createChildren() {
    VectorSkin::createChildren();
    track = make<Button>();
    track->set_left(0);
    track->set_right(0);
    track->set_top(0);
    track->set_bottom(0);
    track->set_minWidth(33);
    track->set_width(100);
    track->set_tabEnabled(false);
    track->set_skinName(Dynamic(HSliderTrackSkin::staticClass()));
    addElement(track.get());

    trackHighlight = make<UIAsset>();
    trackHighlight->set_top(0);
    trackHighlight->set_bottom(0);
    trackHighlight->set_minWidth(33);
    trackHighlight->set_width(100);
    trackHighlight->set_tabEnabled(false);
    trackHighlight->set_skinName(Dynamic(HSliderTrackHighlightSkin::staticClass()));
    addElement(trackHighlight.get());

    thumb = make<Button>();
    thumb->set_top(0);
    thumb->set_bottom(0);
    thumb->set_width(11);
    thumb->set_height(11);
    thumb->set_tabEnabled(false);
    thumb->set_skinName(Dynamic(SliderThumbSkin::staticClass()));
    addElement(thumb.get());
}

void HSliderSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    set_alpha(get_currentState() == "disabled" ? 0.5 : 1);
}

RT_REGISTER_CLASS(HSliderSkin, "org.zavevuzo.kivUI.skins.vector.HSliderSkin", VectorSkin) {
    RT_FIELD(thumb);
    RT_FIELD(track);
    RT_FIELD(trackHighlight);
    RT_METHOD(createChildren);
    RT_METHOD(updateDisplayList);
}
