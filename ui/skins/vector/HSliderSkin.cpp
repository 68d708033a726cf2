/*
 * Builds the slider's track, highlight and thumb through a shared helper and fades them together
 * when disabled. The horizontal part skins are chosen here, while the thumb's skin name carries no
 * direction.
 */
#include "ui/skins/vector/HSliderSkin.h"
#include "runtime/ClassBuilder.h"
#include "ui/components/Button.h"
#include "ui/components/UIAsset.h"
#include "ui/skins/vector/VectorLook.h"
#include "ui/skins/vector/HSliderTrackHighlightSkin.h"
#include "ui/skins/vector/HSliderTrackSkin.h"
#include "ui/skins/vector/SliderThumbSkin.h"

HSliderSkin::HSliderSkin() {
    set_minWidth(50);
    set_minHeight(11);
}

void HSliderSkin::createChildren() {
    VectorSkin::createChildren();
    auto parts = vectorlook::addSliderParts(this, true, Dynamic(HSliderTrackSkin::staticClass()),
                                            Dynamic(HSliderTrackHighlightSkin::staticClass()),
                                            Dynamic(SliderThumbSkin::staticClass()));
    // The helper is not given the fields but returns the parts, so these three assignments are
    // what make them reachable through the skin.
    track = parts.track;
    trackHighlight = parts.trackHighlight;
    thumb = parts.thumb;
}

void HSliderSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    // Every state but "disabled" writes 1 back, which undoes an earlier fade.
    set_alpha(get_currentState() == "disabled" ? 0.5 : 1);
}

RT_REGISTER_CLASS(HSliderSkin, "org.zavevuzo.kivUI.skins.vector.HSliderSkin", VectorSkin) {
    RT_FIELD(thumb);
    RT_FIELD(track);
    RT_FIELD(trackHighlight);
    RT_METHOD(createChildren);
    RT_METHOD(updateDisplayList);
}
