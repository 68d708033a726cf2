/*
 * Lays out a paged container: shadow, content area, four paging buttons and a page label, over a
 * box drawn in code. The bar's size is not shared as a constant, so the content group's bottom
 * inset, the bar's fill and its dividing line must be changed together.
 */
#include "ui/skins/vector/PageNavigatorSkin.h"
#include <cmath>
#include "kit/display/Graphics.h"
#include "kit/geom/Matrix.h"
#include "runtime/ClassBuilder.h"
#include "ui/components/Button.h"
#include "ui/components/Group.h"
#include "ui/components/RectangularDropShadow.h"
#include "ui/skins/vector/VectorLook.h"
#include "ui/text/Label.h"

namespace {
// Makes a button fixed 2 pixels above the bottom and placed from one side, with NAN marking the
// unused side. A NAN x is skipped so the coordinate keeps its default, while a NAN right is passed
// on and leaves that edge unconstrained. So (2, NAN) sits 2 pixels from the left, and (NAN, 2)
// mirrors it.
Ref<Button> pageButton(const char* label, double x, double right) {
    auto button = make<Button>();
    button->set_label(label);
    if (!std::isnan(x)) button->set_x(x);
    button->set_right(right);
    button->set_bottom(2);
    return button;
}
}  // namespace

PageNavigatorSkin::PageNavigatorSkin() {
    set_minWidth(150);
    set_minHeight(30);
}

void PageNavigatorSkin::createChildren() {
    VectorSkin::createChildren();
    // Added first so that it lies behind the other elements.
    auto shadow = vectorlook::makeDropShadow(10, 3);
    addElement(shadow.get());

    contentGroup = make<Group>();
    contentGroup->set_left(1);
    contentGroup->set_right(1);
    contentGroup->set_top(1);
    // At a height of 100 the group ends at y = 70, one pixel above the bar's top at 71.
    contentGroup->set_bottom(30);
    addElement(contentGroup.get());

    firstPageButton = pageButton("<<", 2, NAN);
    prevPageButton = pageButton("<", 31, NAN);
    nextPageButton = pageButton(">", NAN, 31);
    lastPageButton = pageButton(">>", NAN, 2);
    addElement(firstPageButton.get());
    addElement(prevPageButton.get());
    addElement(nextPageButton.get());
    addElement(lastPageButton.get());

    labelDisplay = make<Label>();
    labelDisplay->set_horizontalCenter(0);
    labelDisplay->set_bottom(4);
    addElement(labelDisplay.get());
}

void PageNavigatorSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    get_graphics()->clear();
    double w = unscaledWidth, h = unscaledHeight, c = get_cornerRadius();
    Dynamic border = get_borderColors()->get(0);
    // A radius one less than the outer one keeps the border evenly thick round the corners.
    auto hole = DynamicObject::of(
        {{"x", Dynamic(1)}, {"y", Dynamic(1)}, {"w", Dynamic(w - 2)}, {"h", Dynamic(h - 2)}, {"r", Dynamic(c - 1)}});
    drawRoundRect(0, 0, w, h, Dynamic(c), border, Dynamic(1), verticalGradientMatrix(0, 0, w, h).get(), "linear",
                  nullptr, Dynamic(hole));
    // Fills just the hole left above, so the white never covers the border.
    drawRoundRect(1, 1, w - 2, h - 2, Dynamic(c - 1), Dynamic(0xFFFFFF), Dynamic(1),
                  horizontalGradientMatrix(1, 1, w - 2, h - 2).get());
    // The bar: square where it meets the body, rounded with the box below.
    auto corners =
        DynamicObject::of({{"tl", Dynamic(0)}, {"tr", Dynamic(0)}, {"bl", Dynamic(c - 1)}, {"br", Dynamic(c - 1)}});
    // Starting at h - 29 with a height of 28, it stops one pixel short of the bottom border: from
    // 71 to 99 when h is 100.
    drawRoundRect(1, h - 29, w - 2, 28, Dynamic(corners), Dynamic(0xF8F8F8), Dynamic(1),
                  horizontalGradientMatrix(1, h - 29, w - 2, 28).get());
    // Drawn last, since it runs along the bar's top edge, where the fill would otherwise paint
    // over it.
    drawLine(1, h - 29, w - 1, h - 29, border.toInt());
}

RT_REGISTER_CLASS(PageNavigatorSkin, "org.zavevuzo.kivUI.skins.vector.PageNavigatorSkin", VectorSkin) {
    vectorlook::registerPart(b, "prevPageButton", &PageNavigatorSkin::prevPageButton);
    vectorlook::registerPart(b, "nextPageButton", &PageNavigatorSkin::nextPageButton);
    vectorlook::registerPart(b, "firstPageButton", &PageNavigatorSkin::firstPageButton);
    vectorlook::registerPart(b, "lastPageButton", &PageNavigatorSkin::lastPageButton);
    vectorlook::registerPart(b, "labelDisplay", &PageNavigatorSkin::labelDisplay);
    vectorlook::registerPart(b, "contentGroup", &PageNavigatorSkin::contentGroup);
    RT_METHOD(createChildren);
    RT_METHOD(updateDisplayList);
}
