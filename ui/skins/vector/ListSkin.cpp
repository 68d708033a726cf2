/*
 * Puts the list together from the inside out: a data group gets its renderer and layout, and the
 * scroller takes that group as its viewport. Drawing adds only the frame.
 */
#include "ui/skins/vector/ListSkin.h"
#include "kit/display/Graphics.h"
#include "kit/geom/Matrix.h"
#include "runtime/Containers.h"
#include "ui/components/DataGroup.h"
#include "ui/components/Scroller.h"
#include "ui/components/supportClasses/ItemRenderer.h"
#include "ui/layouts/VerticalLayout.h"
#include "ui/skins/vector/VectorLook.h"

ListSkin::ListSkin() {
    set_minWidth(70);
    set_minHeight(70);
}

void ListSkin::createChildren() {
    VectorSkin::createChildren();
    dataGroup = make<DataGroup>();
    dataGroup->set_itemRenderer(ItemRenderer::staticClass());
    auto rows = make<VerticalLayout>();
    // The rows must touch, because the skin paints no background that could fill a gap between
    // them.
    rows->set_gap(0);
    rows->set_horizontalAlign("contentJustify");
    dataGroup->set_layout(rows.get());

    scroller = make<Scroller>();
    scroller->set_left(0);
    scroller->set_top(0);
    scroller->set_right(0);
    scroller->set_bottom(0);
    // The scroller fills the skin edge to edge, so this inset keeps the viewport off the one-pixel
    // frame.
    scroller->set_minViewportInset(1);
    scroller->set_viewport(dataGroup.get());
    addElement(scroller.get());
}

void ListSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    get_graphics()->clear();
    const double x = get_x(), y = get_y(), w = unscaledWidth, h = unscaledHeight;
    auto hole = DynamicObject::of(
        {{"x", Dynamic(x + 1)}, {"y", Dynamic(y + 1)}, {"w", Dynamic(w - 2)}, {"h", Dynamic(h - 2)}, {"r", Dynamic(0)}});
    // The hole starts one pixel in and is two smaller each way, which leaves just the frame: a 70
    // x 70 skin gets a 68 x 68 hole.
    drawRoundRect(x, y, w, h, Dynamic(0), Dynamic(vectorlook::borderColor(0)), Dynamic(1),
                  verticalGradientMatrix(x, y, w, h).get(), "linear", nullptr, Dynamic(hole.get()));
    set_alpha(get_currentState() == "disabled" ? 0.5 : 1);
}

RT_REGISTER_CLASS(ListSkin, "org.zavevuzo.kivUI.skins.vector.ListSkin", VectorSkin) {
    vectorlook::registerPart(b, "dataGroup", &ListSkin::dataGroup);
    vectorlook::registerPart(b, "scroller", &ListSkin::scroller);
    RT_METHOD(createChildren);
    RT_METHOD(updateDisplayList);
}
