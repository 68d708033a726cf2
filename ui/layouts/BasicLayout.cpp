/*
 * Places elements at their own position or by constraints, where NaN means that a constraint is
 * not set. Measuring adds up what each element needs and reports the largest need to the target.
 * The display pass then sizes each element, reads back the size it took, positions it and reports
 * the content extent. The four scroll methods answer with a strip beside the visible window, as
 * wide as one wheel step.
 */
#include "ui/layouts/BasicLayout.h"
#include <cmath>
#include "runtime/ClassBuilder.h"
#include "ui/components/supportClasses/GroupBase.h"

unsigned BasicLayout::set_mouseWheelSpeed(unsigned value) {
    // A step of 0 would make the strips below empty and scrolling would stand still. The caller
    // gets its own value back, so setting 0 returns 0 while 1 is stored.
    _mouseWheelSpeed = value == 0 ? 1 : value;
    return value;
}

Ref<Rectangle> BasicLayout::getElementBoundsLeftOfScrollRect(Rectangle* scrollRect) {
    auto r = make<Rectangle>();
    // With a window starting at 100 and a speed of 20 the strip runs from 80 to 100. It is not
    // limited to the content here and may start below 0.
    r->set_left(scrollRect->get_left() - _mouseWheelSpeed);
    r->set_right(scrollRect->get_left());
    return r;
}

Ref<Rectangle> BasicLayout::getElementBoundsRightOfScrollRect(Rectangle* scrollRect) {
    auto r = make<Rectangle>();
    r->set_left(scrollRect->get_right());
    r->set_right(scrollRect->get_right() + _mouseWheelSpeed);
    return r;
}

Ref<Rectangle> BasicLayout::getElementBoundsAboveScrollRect(Rectangle* scrollRect) {
    auto r = make<Rectangle>();
    r->set_top(scrollRect->get_top() - _mouseWheelSpeed);
    r->set_bottom(scrollRect->get_top());
    return r;
}

Ref<Rectangle> BasicLayout::getElementBoundsBelowScrollRect(Rectangle* scrollRect) {
    auto r = make<Rectangle>();
    r->set_top(scrollRect->get_bottom());
    r->set_bottom(scrollRect->get_bottom() + _mouseWheelSpeed);
    return r;
}

namespace {
// NaN is the mark for a value not given, so 0 counts as a real constraint.
bool isSet(double v) { return !std::isnan(v); }

// Room a constraint pair asks for beside the element on one axis.
double extraSpace(double lo, double hi, double center, double ownPosition) {
    // Both edges win over the centre. A centre offset counts twice because the shift takes room on
    // one side only while the container grows on both: a 100 wide element with offset 10 needs
    // 120, where it runs from 20 to 120.
    if (isSet(lo) && isSet(hi)) return lo + hi;
    if (isSet(center)) return std::fabs(center) * 2;
    if (!isSet(lo) && !isSet(hi)) return ownPosition;
    return isSet(lo) ? lo : hi;
}
}  // namespace

void BasicLayout::measure() {
    Ref<GroupBase> target = get__target();
    if (!target) return;
    double width = 0, height = 0;
    int n = target->get_numElements();
    for (int i = 0; i < n; ++i) {
        // Elements that inLayout turns down come back as null and take no room.
        ILayoutElement* e = inLayout(target->getElementAt(i));
        if (!e) continue;
        double hCenter = e->get_horizontalCenter(), vCenter = e->get_verticalCenter();
        double left = e->get_left(), right = e->get_right(), top = e->get_top(), bottom = e->get_bottom();
        double extX = extraSpace(left, right, hCenter, e->get_preferredX());
        double extY = extraSpace(top, bottom, vCenter, e->get_preferredY());
        // Uses the preferred size even for percent sizes, which depend on the container size still
        // being worked out. An element 50.2 wide at x 10 asks for 60.2, rounded up to 61.
        width = ceilInt(mulMax(width, e->get_preferredWidth() + extX));
        height = ceilInt(mulMax(height, e->get_preferredHeight() + extY));
    }
    target->set_measuredWidth(width);
    target->set_measuredHeight(height);
}

void BasicLayout::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    Ref<GroupBase> target = get__target();
    if (!target) return;
    double maxX = 0, maxY = 0;
    int n = target->get_numElements();
    for (int i = 0; i < n; ++i) {
        ILayoutElement* e = inLayout(target->getElementAt(i));
        if (!e) continue;
        double hCenter = e->get_horizontalCenter(), vCenter = e->get_verticalCenter();
        double left = e->get_left(), right = e->get_right(), top = e->get_top(), bottom = e->get_bottom();
        double percentWidth = e->get_percentWidth(), percentHeight = e->get_percentHeight();

        double childWidth = NAN, childHeight = NAN;
        // Two opposite edges fix the size before a percentage is looked at: in 200 pixels, left 10
        // and right 30 give 160. Percentages are capped at 100, and with neither the size stays
        // NaN.
        if (isSet(left) && isSet(right)) childWidth = unscaledWidth - right - left;
        else if (isSet(percentWidth))
            childWidth = floatRound(mulMin(percentWidth * 0.01, 1) * unscaledWidth);
        if (isSet(top) && isSet(bottom)) childHeight = unscaledHeight - bottom - top;
        else if (isSet(percentHeight))
            childHeight = floatRound(mulMin(percentHeight * 0.01, 1) * unscaledHeight);
        e->setLayoutBoundsSize(childWidth, childHeight);

        // Read back after sizing, since childWidth and childHeight may be NaN and the position
        // below needs real numbers.
        double elementWidth = e->get_layoutBoundsWidth();
        double elementHeight = e->get_layoutBoundsHeight();
        double x, y;
        // The centre wins over the edges, and left wins over right. With 200 pixels, an element of
        // 50 and an offset of 10, x is 75 + 10 = 85.
        if (isSet(hCenter)) x = floatRound((unscaledWidth - elementWidth) * 0.5 + hCenter);
        else if (isSet(left)) x = left;
        else if (isSet(right)) x = unscaledWidth - elementWidth - right;
        else x = e->get_layoutBoundsX();
        if (isSet(vCenter)) y = floatRound((unscaledHeight - elementHeight) * 0.5 + vCenter);
        else if (isSet(top)) y = top;
        else if (isSet(bottom)) y = unscaledHeight - elementHeight - bottom;
        else y = e->get_layoutBoundsY();
        e->setLayoutBoundsPosition(x, y);

        // Starts from 0, so an element wholly at negative coordinates does not enlarge the
        // content.
        maxX = mulMax(maxX, x + elementWidth);
        maxY = mulMax(maxY, y + elementHeight);
    }
    target->setContentSize(maxX, maxY);
}

RT_REGISTER_CLASS(BasicLayout, "org.zavevuzo.kivUI.layouts.BasicLayout", LayoutBase) {
    RT_PROP(mouseWheelSpeed);
    RT_METHOD(set_useVirtualLayout);
    RT_METHOD(getElementBoundsLeftOfScrollRect);
    RT_METHOD(getElementBoundsRightOfScrollRect);
    RT_METHOD(getElementBoundsAboveScrollRect);
    RT_METHOD(getElementBoundsBelowScrollRect);
    RT_METHOD(measure);
    RT_METHOD(updateDisplayList);
}
