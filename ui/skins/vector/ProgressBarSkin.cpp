/*
 * Creates the bar's three parts in stacking order: the track at the back, the thumb over it and
 * the label in front.
 */
#include "ui/skins/vector/ProgressBarSkin.h"
#include "runtime/ClassBuilder.h"
#include "ui/components/UIAsset.h"
#include "ui/skins/vector/ProgressBarThumbSkin.h"
#include "ui/skins/vector/ProgressBarTrackSkin.h"
#include "ui/text/Label.h"

ProgressBarSkin::ProgressBarSkin() {
    set_minHeight(24);
    set_minWidth(30);
}

void ProgressBarSkin::createChildren() {
    VectorSkin::createChildren();
    track = make<UIAsset>();
    track->set_skinName(Dynamic(ProgressBarTrackSkin::staticClass()));
    track->set_left(0);
    track->set_right(0);
    addElement(track.get());
    // The host places and sizes the thumb.
    thumb = make<UIAsset>();
    thumb->set_skinName(Dynamic(ProgressBarThumbSkin::staticClass()));
    addElement(thumb.get());
    labelDisplay = make<Label>();
    // Bars at their skins' minimum height of 10 end 4 pixels above the label, and the minimum
    // height of 24 leaves 10 pixels for the text.
    labelDisplay->set_y(14);
    labelDisplay->set_horizontalCenter(0);
    addElement(labelDisplay.get());
}

RT_REGISTER_CLASS(ProgressBarSkin, "org.zavevuzo.kivUI.skins.vector.ProgressBarSkin", VectorSkin) {
    RT_FIELD(thumb);
    RT_FIELD(track);
    RT_FIELD(labelDisplay);
    RT_METHOD(createChildren);
}
