/*
 * Builds a titled box whose content sits below a drawn title bar. createChildren positions the
 * shadow, content and title with fixed insets, and updateDisplayList draws the bar with matching
 * numbers, so a new bar height has to be changed in both.
 */
#include "ui/skins/vector/PanelSkin.h"
#include <cmath>
#include "kit/display/Graphics.h"
#include "kit/geom/Matrix.h"
#include "runtime/Containers.h"
#include "ui/components/RectangularDropShadow.h"
#include "ui/skins/vector/VectorLook.h"
#include "ui/text/Label.h"

PanelSkin::PanelSkin() {
    set_minHeight(60);
    set_minWidth(80);
}

void PanelSkin::createChildren() {
    VectorSkin::createChildren();
    auto shadow = vectorlook::makeDropShadow(20, 7);
    addElement(shadow.get());

    contentGroup = make<Group>();
    contentGroup->set_top(30);
    contentGroup->set_left(1);
    contentGroup->set_right(1);
    contentGroup->set_bottom(1);
    // Without clipping, content larger than the group would paint across the border and beyond the
    // panel.
    contentGroup->set_clipAndEnableScrolling(true);
    addElement(contentGroup.get());

    titleDisplay = make<Label>();
    // Holds a long title to one line, so that it can't wrap down into the content.
    titleDisplay->set_maxDisplayedLines(1);
    titleDisplay->set_left(5);
    titleDisplay->set_right(5);
    titleDisplay->set_top(1);
    // With the top at 1, this covers the same 28 pixels as the drawn bar, so middle alignment
    // centres the text in it.
    titleDisplay->set_minHeight(28);
    titleDisplay->set_verticalAlign("middle");
    titleDisplay->set_textAlign("center");
    addElement(titleDisplay.get());
}

void PanelSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    double w = unscaledWidth, h = unscaledHeight;
    double r = VectorSkin::get_cornerRadius();
    Graphics* g = get_graphics();
    g->clear();
    g->lineStyle(1, vectorlook::borderColor(0), 1, false, "normal", "", "", 3);
    g->beginFill(0xFFFFFF);
    g->drawRoundRect(0, 0, w, h, r + 2, r + 2);
    g->endFill();
    // A thickness of NAN turns the line off, so the title bar's fill gets no outline.
    g->lineStyle(NAN, 0, 1, false, "normal", "", "", 3);
    // The lower corners are square because the bar meets the white body there.
    auto corners = DynamicObject::of({{"tl", Dynamic(r - 1)}, {"tr", Dynamic(r - 1)}, {"bl", Dynamic(0)},
                                      {"br", Dynamic(0)}});
    drawRoundRect(1, 1, w - 1, 28, Dynamic(corners), Dynamic(Array::of({Dynamic(0xF6F8F8), Dynamic(0xE9EEEE)})),
                  Dynamic(1), verticalGradientMatrix(1, 1, w - 1, 28).get());
    // The bar fills pixel rows 1 to 28, so the darker line falls just beneath it and the lighter
    // one a pixel further down.
    drawLine(1, 29, w, 29, 0xDDDDDD);
    drawLine(1, 30, w, 30, 0xEEEEEE);
    set_alpha(get_currentState() == "disabled" ? 0.5 : 1);
}

RT_REGISTER_CLASS(PanelSkin, "org.zavevuzo.kivUI.skins.vector.PanelSkin", VectorSkin) {
    vectorlook::registerPart(b, "titleDisplay", &PanelSkin::titleDisplay);
    vectorlook::registerPart(b, "contentGroup", &PanelSkin::contentGroup);
    RT_METHOD(createChildren);
    RT_METHOD(updateDisplayList);
}
