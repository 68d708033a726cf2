/*
 * Puts together a vertical slider from a track, a highlight and a thumb, and dims them as one.
 * createChildren has addSliderParts make the parts for the vertical axis and keeps them in fields
 * that are registered below, so they can also be reached by name. updateDisplayList then derives
 * the alpha of the whole skin from its current state.
 */
#include "ui/skins/vector/VSliderSkin.h"
#include "runtime/ClassBuilder.h"
#include "ui/components/Button.h"
#include "ui/components/UIAsset.h"
#include "ui/skins/vector/VectorLook.h"
#include "ui/skins/vector/SliderThumbSkin.h"
#include "ui/skins/vector/VSliderTrackHighlightSkin.h"
#include "ui/skins/vector/VSliderTrackSkin.h"

VSliderSkin::VSliderSkin() {
    set_minWidth(11);
    set_minHeight(50);
}

void VSliderSkin::createChildren() {
    VectorSkin::createChildren();
    auto parts = vectorlook::addSliderParts(this, false, Dynamic(VSliderTrackSkin::staticClass()),
                                            Dynamic(VSliderTrackHighlightSkin::staticClass()),
                                            Dynamic(SliderThumbSkin::staticClass()));
    track = parts.track;
    trackHighlight = parts.trackHighlight;
    thumb = parts.thumb;
}

void VSliderSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    // Written in both cases, so a skin that leaves "disabled" returns to full alpha.
    set_alpha(get_currentState() == "disabled" ? 0.5 : 1);
}

RT_REGISTER_CLASS(VSliderSkin, "org.zavevuzo.kivUI.skins.vector.VSliderSkin", VectorSkin) {
    RT_FIELD(thumb);
    RT_FIELD(track);
    RT_FIELD(trackHighlight);
    RT_METHOD(createChildren);
    RT_METHOD(updateDisplayList);
}
