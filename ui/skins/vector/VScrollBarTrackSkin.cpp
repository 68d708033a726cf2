/*
 * Leaves both set-up and painting to vectorlook; the class itself neither reads the state nor sets
 * the alpha, and only passes its size and the vertical flag.
 */
#include "ui/skins/vector/VScrollBarTrackSkin.h"
#include "ui/skins/vector/VectorLook.h"

VScrollBarTrackSkin::VScrollBarTrackSkin() { vectorlook::initButtonPartSkin(this, 15, 15); }

void VScrollBarTrackSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    vectorlook::drawScrollTrack(this, true, unscaledWidth, unscaledHeight);
}

RT_REGISTER_CLASS(VScrollBarTrackSkin, "org.zavevuzo.kivUI.skins.vector.VScrollBarTrackSkin", VectorSkin) { RT_METHOD(updateDisplayList); }
