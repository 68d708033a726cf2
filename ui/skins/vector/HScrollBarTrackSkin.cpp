/*
 * Leaves both the setup and the drawing to vectorlook helpers, so a change to the track's
 * appearance belongs there and would reach their other callers too.
 */
#include "ui/skins/vector/HScrollBarTrackSkin.h"
#include "ui/skins/vector/VectorLook.h"

HScrollBarTrackSkin::HScrollBarTrackSkin() { vectorlook::initButtonPartSkin(this, 15, 15); }

void HScrollBarTrackSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    vectorlook::drawScrollTrack(this, false, unscaledWidth, unscaledHeight);
}

RT_REGISTER_CLASS(HScrollBarTrackSkin, "org.zavevuzo.kivUI.skins.vector.HScrollBarTrackSkin", VectorSkin) { RT_METHOD(updateDisplayList); }
