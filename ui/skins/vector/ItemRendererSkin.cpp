/*
 * Paints a list row in one of two looks and recolours its label to match. createChildren makes the
 * label; each display pass then clears the old drawing, lets the state choose background and text
 * colour in a single branch, and applies that colour to the label last.
 */
#include "ui/skins/vector/ItemRendererSkin.h"
#include "kit/display/Graphics.h"
#include "kit/geom/Matrix.h"
#include "runtime/Containers.h"
#include "ui/skins/vector/VectorLook.h"

namespace {
constexpr int kRowFill = 0xFFFFFF;
constexpr int kHighlightFill = 0x4F83C4;
}  // namespace

ItemRendererSkin::ItemRendererSkin() {
    set_states(Array::of({Dynamic("up"), Dynamic("over"), Dynamic("down")}));
    set_minHeight(21);
    set_minWidth(21);
}

void ItemRendererSkin::createChildren() {
    VectorSkin::createChildren();
    labelDisplay = vectorlook::makeLabel(5, 5, 3, 3);
    addElement(labelDisplay.get());
}

void ItemRendererSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    get_graphics()->clear();
    const double w = unscaledWidth, h = unscaledHeight;
    String state = get_currentState();
    // Black remains for a state that neither branch handles; such a row gets no background either.
    int textColor = 0x000000;
    if (state == "up" || state == "disabled") {
        drawRoundRect(0, 0, w, h, Dynamic(0), Dynamic(kRowFill), Dynamic(1),
                      verticalGradientMatrix(0, 0, w, h).get(), "", nullptr, Dynamic());
        textColor = vectorlook::textColor(0);
    } else if (state == "over" || state == "down") {
        // The frame's hole leaves only its bottom pixel row: the grey line under the row.
        auto hole = DynamicObject::of(
            {{"x", Dynamic(0)}, {"y", Dynamic(0)}, {"w", Dynamic(w)}, {"h", Dynamic(h - 1)}, {"r", Dynamic(0)}});
        drawRoundRect(0, 0, w, h, Dynamic(0), Dynamic(vectorlook::borderColor(0)), Dynamic(1),
                      verticalGradientMatrix(0, 0, w, h).get(), "linear", nullptr, Dynamic(hole.get()));
        // One pixel shorter than the row, so that it doesn't cover the grey line: at a height of
        // 21 the blue fills pixel rows 0 to 19 and row 20 stays grey.
        drawRoundRect(0, 0, w, h - 1, Dynamic(0), Dynamic(kHighlightFill), Dynamic(1),
                      verticalGradientMatrix(0, 0, w, h - 1).get(), "", nullptr, Dynamic());
        textColor = vectorlook::textColor(1);
    }
    // The label doesn't exist until createChildren has run, so a pass without one skips the
    // recolouring.
    if (labelDisplay) vectorlook::paintLabel(labelDisplay.get(), textColor);
    set_alpha(state == "disabled" ? 0.5 : 1);
}

RT_REGISTER_CLASS(ItemRendererSkin, "org.zavevuzo.kivUI.skins.vector.ItemRendererSkin", VectorSkin) {
    vectorlook::registerLabelDisplay(b, &ItemRendererSkin::labelDisplay);
    RT_METHOD(createChildren);
    RT_METHOD(updateDisplayList);
}
