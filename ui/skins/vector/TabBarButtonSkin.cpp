/*
 * Draws a tab button in one of three ways, chosen by the view state, and colours its label to
 * match. The constructor lists the states, createChildren makes the label, and each display update
 * clears the graphics, draws the box, then paints the label and sets the alpha. The first two ways
 * use the shared vectorlook palette; the third builds the open-bottomed shape itself from a frame
 * with a hole and a white body.
 */
#include "ui/skins/vector/TabBarButtonSkin.h"
#include "kit/display/Graphics.h"
#include "kit/geom/Matrix.h"
#include "ui/skins/vector/VectorLook.h"

namespace {
// Packs a radius per corner into one dynamic value that the drawing calls take in place of a
// single number: 4 gives tl and tr 4, bl and br 0.
Dynamic topCorners(double radius) {
    return Dynamic(DynamicObject::of({{"bl", Dynamic(0)}, {"br", Dynamic(0)}, {"tl", Dynamic(radius)},
                                      {"tr", Dynamic(radius)}})
                       .get());
}
}  // namespace

TabBarButtonSkin::TabBarButtonSkin() {
    set_states(vectorlook::selectableStates());
    set_currentState("up");
}

void TabBarButtonSkin::createChildren() {
    VectorSkin::createChildren();
    labelDisplay = vectorlook::makeLabel(5, 5, 3, 3);
    addElement(labelDisplay.get());
}

void TabBarButtonSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    Graphics* g = get_graphics();
    g->clear();
    double w = unscaledWidth, h = unscaledHeight;
    double radius = VectorSkin::get_cornerRadius();
    // The inner radius is one less than the outer, matching the one-pixel border, so both curves
    // stay concentric: 4 outside, 3 inside.
    Dynamic outer = topCorners(radius);
    // Unlike the bevelled box's inner corners this one is not kept at 0 or above.
    Dynamic inner = topCorners(radius - 1);
    String state = get_currentState();
    // Stays black only when the state matches no branch below; then no box is drawn either.
    int text = 0x000000;
    if (state == "up" || state == "disabled") {
        vectorlook::drawBox(this, 0, w, h, outer);
        text = vectorlook::textColor(0);
    } else if (state == "over") {
        // The grey border and bottom line stay around the blue body.
        drawCurrentState(0, 0, w, h, vectorlook::borderColor(0), vectorlook::bottomLineColor(0),
                         vectorlook::fillPair(1).get(), outer, nullptr);
        text = vectorlook::textColor(1);
    } else if (state == "down" || state == "overAndSelected" || state == "upAndSelected" ||
               state == "downAndSelected" || state == "disabledAndSelected") {
        double x = get_x(), y = get_y();
        // The hole reaches the bottom edge: a border on the top, left and right only.
        auto hole = DynamicObject::of({{"x", Dynamic(x + 1)}, {"y", Dynamic(y + 1)}, {"w", Dynamic(w - 2)},
                                       {"h", Dynamic(h - 1)}, {"r", inner}});
        // For a 100 by 25 tab at (0, 0) the hole is 98 by 24 from (1, 1). It ends at y 25, the
        // tab's own bottom edge, so the frame has no bottom line.
        drawRoundRect(x, y, w, h, outer, VectorSkin::get_borderColors()->get(0), Dynamic(1),
                      verticalGradientMatrix(x, y, w, h).get(), "linear", nullptr, Dynamic(hole.get()), nullptr);
        // The white body has the same rectangle and corners as the hole, so it fills the hole
        // without covering the frame.
        drawRoundRect(x + 1, y + 1, w - 2, h - 1, inner, Dynamic(0xFFFFFF), Dynamic(1),
                      verticalGradientMatrix(x + 1, y + 1, w - 2, h - 1).get(), "linear", nullptr, Dynamic(), nullptr);
        text = vectorlook::textColor(0);
    }
    // The label exists only after createChildren, so an earlier update skips it.
    if (labelDisplay) vectorlook::paintLabel(labelDisplay.get(), text);
    set_alpha(state == "disabled" || state == "disabledAndSelected" ? 0.5 : 1);
}

RT_REGISTER_CLASS(TabBarButtonSkin, "org.zavevuzo.kivUI.skins.vector.TabBarButtonSkin", VectorSkin) {
    vectorlook::registerLabelDisplay(b, &TabBarButtonSkin::labelDisplay);
    RT_METHOD(createChildren);
    RT_METHOD(updateDisplayList);
}
