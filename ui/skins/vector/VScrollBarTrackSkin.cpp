#include "ui/skins/vector/VScrollBarTrackSkin.h"
#include "kit/display/Graphics.h"
#include "kit/display/Matrix.h"
#include "ui/skins/vector/VectorLook.h"

VScrollBarTrackSkin::VScrollBarTrackSkin() {
    set_states(vectorlook::buttonStates());
    set_currentState("up");
    set_minHeight(15);
    set_minWidth(15);
}

void VScrollBarTrackSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    get_graphics()->clear();
    double w = unscaledWidth, h = unscaledHeight;
    auto hole = DynamicObject::of(
        {{"x", Dynamic(1)}, {"y", Dynamic(1)}, {"w", Dynamic(w - 2)}, {"h", Dynamic(h - 2)}, {"r", Dynamic(0)}});
    drawRoundRect(0, 0, w, h, Dynamic(0), Dynamic(vectorlook::borderColor(0)), Dynamic(1),
                  horizontalGradientMatrix(0, 0, w, h).get(), "linear", nullptr, Dynamic(hole));
    drawRoundRect(1, 1, w - 2, h - 2, Dynamic(0), Dynamic(0xDDDBDB), Dynamic(1),
                  horizontalGradientMatrix(1, 2, w - 2, h - 3).get());
    drawLine(1, 1, 1, h - 1, 0xBCBCBC);
    set_alpha(get_currentState() == "disabled" ? 0.5 : 1);
}

RT_REGISTER_CLASS(VScrollBarTrackSkin, "org.zavevuzo.kivUI.skins.vector.VScrollBarTrackSkin", VectorSkin) { RT_METHOD(updateDisplayList); }
