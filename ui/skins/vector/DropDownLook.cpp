/*
 * Builds, frames and toggles the drop-down for skins that own the part fields themselves.
 * createPopUp() writes the new objects through references into the calling skin, and the skin's
 * resize handler calls back into drawFrame() with those same fields. showState() holds the rules
 * for the states and leaves the actual opening to a callback, so the skin decides when to build.
 */
#include "ui/skins/vector/DropDownLook.h"
#include <cmath>
#include "kit/display/Graphics.h"
#include "kit/geom/Matrix.h"
#include "runtime/Containers.h"
#include "runtime/Function.h"
#include "ui/components/DataGroup.h"
#include "ui/components/Group.h"
#include "ui/components/PopUpAnchor.h"
#include "ui/components/RectangularDropShadow.h"
#include "ui/components/Scroller.h"
#include "ui/components/SkinnableComponent.h"
#include "ui/core/ISkinnableClient.h"
#include "ui/layouts/VerticalLayout.h"
#include "ui/skins/VectorSkin.h"
#include "ui/skins/vector/VectorLook.h"

namespace dropdownlook {

void createPopUp(VectorSkin* skin, const Parts& p, const Dynamic& scrollerSkinName, const Ref<Function>& onResize) {
    p.dataGroup = make<DataGroup>();
    auto layout = make<VerticalLayout>();
    layout->set_gap(0);
    layout->set_horizontalAlign("contentJustify");
    p.dataGroup->set_layout(layout.get());

    p.scroller = make<Scroller>();
    // Two pixels on each side: one for the frame's ring and one of white between the ring and the
    // scroller.
    p.scroller->set_left(2);
    p.scroller->set_top(2);
    p.scroller->set_right(2);
    p.scroller->set_bottom(2);
    p.scroller->set_minViewportInset(1);
    // A null name leaves the scroller's skin setting untouched.
    if (!scrollerSkinName.isNull())
        if (auto* client = dynamic_cast<ISkinnableClient*>(p.scroller.get())) client->set_skinName(scrollerSkinName);
    p.scroller->set_viewport(p.dataGroup.get());

    auto shadow = vectorlook::makeDropShadow(20, 7);

    p.dropDown = make<Group>();
    p.dropDown->addEventListener(Event::RESIZE, onResize);
    // The order of adding is the stacking order: shadow at the bottom, then the framed background,
    // then the scroller with the rows on top.
    p.dropDown->addElement(shadow.get());
    p.backgroud = make<UIComponent>();
    p.dropDown->addElement(p.backgroud.get());
    p.dropDown->addElement(p.scroller.get());
    // Has to wait until both dropDown and backgroud are assigned, because drawFrame() returns
    // without drawing if either is null.
    onResize->call({Dynamic()});

    p.popUp = make<PopUpAnchor>();
    p.popUp->set_left(0);
    p.popUp->set_right(0);
    p.popUp->set_top(0);
    p.popUp->set_bottom(0);
    p.popUp->set_popUpPosition("below");
    p.popUp->set_popUpWidthMatchesAnchorWidth(true);
    p.popUp->set_popUp(p.dropDown.get());
    skin->addElement(p.popUp.get());

    // Comes last, when all the part fields are filled, so that the host finds the complete set. A
    // skin without a skinnable host just keeps its parts.
    if (auto* host = dynamic_cast<SkinnableComponent*>(skin->get_hostComponent().get())) host->findSkinParts();
}

void drawFrame(VectorSkin* skin, Group* dropDown, UIComponent* backgroud) {
    if (!dropDown || !backgroud) return;
    double w = dropDown->get_width(), h = dropDown->get_height();
    // A size that is not a number is taken as 0, so it does not spread into the coordinates below.
    if (std::isnan(w)) w = 0;
    if (std::isnan(h)) h = 0;
    Graphics* g = backgroud->get_graphics();
    g->clear();
    double radius = VectorSkin::get_cornerRadius();
    // The inner corner is one pixel tighter to run parallel to the outer one: radius 3 gives 2,
    // and 0 stays 0 instead of going negative.
    double r = radius > 0 ? radius - 1 : 0;
    // Cut out of the border shape to leave the ring: a 100 x 60 drop-down gets a 98 x 58 hole at
    // (1, 1), which the white rectangle then fills exactly. Both shapes are drawn into the
    // background's graphics, not the skin's.
    auto hole = DynamicObject::of(
        {{"x", Dynamic(1)}, {"y", Dynamic(1)}, {"w", Dynamic(w - 2)}, {"h", Dynamic(h - 2)}, {"r", Dynamic(r)}});
    skin->drawRoundRect(0, 0, w, h, Dynamic(radius), VectorSkin::get_borderColors()->get(0), Dynamic(1),
                        skin->verticalGradientMatrix(0, 0, w, h).get(), "linear", nullptr, Dynamic(hole), g);
    skin->drawRoundRect(1, 1, w - 2, h - 2, Dynamic(r), Dynamic(0xFFFFFF), Dynamic(1),
                        skin->verticalGradientMatrix(1, 1, w - 2, h - 2).get(), "linear", nullptr, Dynamic(), g);
}

// popUp may be null, as it is before the first opening; "normal" then has nothing to hide. The
// pointer is not refreshed after open() runs, so the callback must use the skin's own field.
void showState(VectorSkin* skin, PopUpAnchor* popUp, const std::function<void()>& open) {
    String state = skin->get_currentState();
    skin->set_alpha(state == "disabled" ? 0.5 : 1);
    if (state == "open") {
        open();
    } else if (state == "normal" && popUp) {
        popUp->set_displayPopUp(false);
    }
}

}  // namespace dropdownlook
