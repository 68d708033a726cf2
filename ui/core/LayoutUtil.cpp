/*
 * Turns an element's present place inside its parent back into constraint values, leaving unset
 * (NaN) constraints unset.
 */
#include "ui/core/LayoutUtil.h"
#include <cmath>
#include "kit/display/DisplayObjectContainer.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/IVisualElement.h"

void LayoutUtil::adjustRelativeByXY(Object* element, DisplayObjectContainer* parent) {
    auto* e = dynamic_cast<IVisualElement*>(element);
    if (!e) return;
    if (!parent) parent = e->get_parent();
    if (!parent) return;
    // Position and sizes are all read before the first setter runs, so a setter that moves the
    // element cannot disturb the later sums. With parent width 200, x 30 and width 50, right
    // becomes 120 and horizontalCenter 25 + 30 - 100 = -45.
    double x = e->get_x(), y = e->get_y();
    double w = e->get_layoutBoundsWidth(), h = e->get_layoutBoundsHeight();
    double pw = parent->get_width(), ph = parent->get_height();
    if (!std::isnan(e->get_left())) e->set_left(x);
    if (!std::isnan(e->get_right())) e->set_right(pw - x - w);
    if (!std::isnan(e->get_horizontalCenter())) e->set_horizontalCenter(w * 0.5 + x - pw * 0.5);
    if (!std::isnan(e->get_top())) e->set_top(y);
    if (!std::isnan(e->get_bottom())) e->set_bottom(ph - y - h);
    if (!std::isnan(e->get_verticalCenter())) e->set_verticalCenter(h * 0.5 - ph * 0.5 + y);
}

RT_REGISTER_CLASS(LayoutUtil, "org.zavevuzo.kivUI.utils.LayoutUtil", Object) {
    b.staticMethod("adjustRelativeByXY", &LayoutUtil::adjustRelativeByXY, {Dynamic()});
}
