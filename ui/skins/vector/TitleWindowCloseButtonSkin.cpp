/*
 * Draws the close glyph straight into the skin's graphics, with no child parts. Each display
 * update clears the graphics, lays a hit area over the full size, finds the glyph's corner and
 * lets the state choose its colour and offset for drawCloseIcon. A state outside the four listed
 * leaves only the hit area.
 */
#include "ui/skins/vector/TitleWindowCloseButtonSkin.h"
#include "kit/display/Graphics.h"
#include "compat/avatar/Utils.h"
#include "ui/skins/vector/VectorLook.h"

TitleWindowCloseButtonSkin::TitleWindowCloseButtonSkin() {
    set_states(Array::of({Dynamic("up"), Dynamic("over"), Dynamic("down"), Dynamic("disabled")}));
    set_minHeight(16);
    set_minWidth(16);
}

void TitleWindowCloseButtonSkin::drawCloseIcon(int color, double x, double y) {
    Graphics* g = get_graphics();
    g->lineStyle(2, color, 1, false, "normal", "square", "", 3);
    // The two strokes cross at (8, 8) from the corner, which is also the centre of the ring.
    g->moveTo(x + 6, y + 6);
    g->lineTo(x + 10, y + 10);
    g->endFill();
    g->moveTo(x + 10, y + 6);
    g->lineTo(x + 6, y + 10);
    g->endFill();
    // A NaN thickness turns the line style off; otherwise the ring would be outlined with the
    // cross's 2-pixel stroke.
    g->lineStyle(NAN, 0x000000, 1, false, "normal", "", "", 3);
    // The inner ellipse cuts a hole in the same fill: a ring 2 pixels wide.
    g->beginFill(color);
    g->drawEllipse(x, y, 16, 16);
    g->drawEllipse(x + 2, y + 2, 12, 12);
    g->endFill();
}

void TitleWindowCloseButtonSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    Graphics* g = get_graphics();
    g->clear();
    vectorlook::hitArea(g, unscaledWidth, unscaledHeight);
    // Half the size less 8, half the glyph, centres it: a width of 40 gives 12, with 12 left on
    // the other side. Rounding keeps it on whole pixels for odd sizes.
    double x0 = Utils::floatRound(unscaledWidth * 0.5 - 8);
    double y0 = Utils::floatRound(unscaledHeight * 0.5 - 8);
    String state = get_currentState();
    if (state == "up" || state == "disabled")
        drawCloseIcon(0xCCCCCC, x0, y0);
    else if (state == "over")
        drawCloseIcon(0x555555, x0, y0);
    else if (state == "down")
        drawCloseIcon(0xCCCCCC, x0, y0 + 1);
    set_alpha(state == "disabled" ? 0.5 : 1);
}

RT_REGISTER_CLASS(TitleWindowCloseButtonSkin, "org.zavevuzo.kivUI.skins.vector.TitleWindowCloseButtonSkin",
                  VectorSkin) {
    RT_METHOD(updateDisplayList);
    RT_METHOD(drawCloseIcon);
}
