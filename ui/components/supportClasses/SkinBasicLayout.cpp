/*
 * Measures and places a component's own children from their edge, centre and percent constraints.
 * Both passes walk the same filtered children: measure keeps the largest need on each axis, and
 * updateDisplayList sizes a child first and then positions it from the size it took. The
 * constraint helpers read NaN as an unset constraint. Without a live target both passes do
 * nothing.
 */
#include "ui/components/supportClasses/SkinBasicLayout.h"
#include <cmath>
#include "runtime/ClassBuilder.h"
#include "compat/avatar/Utils.h"
#include "ui/components/SkinnableComponent.h"
#include "ui/core/ILayoutElement.h"

namespace {
// The target's children that this layout places: layout elements in the layout, skin aside.
template <class F>
void forEachLaidOut(SkinnableComponent* target, F f) {
    DisplayObject* skin = target->get_skin();
    for (int i = 0; i < target->get_numChildren(); ++i) {
        DisplayObject* child = target->getChildAt(i);
        auto* e = dynamic_cast<ILayoutElement*>(child);
        if (!e || child == skin || !e->get_includeInLayout()) continue;
        f(e);
    }
}

// The room a child's constraints add to its size on one axis.
double extraSpace(double start, double end, double center, double preferredStart) {
    // Both edges win over the centre, and the centre over a single edge. Edges of 10 and 20 add
    // 30. A centre offset of -15 also adds 30, because the box has to grow on both sides to keep
    // the shifted child inside.
    if (!std::isnan(start) && !std::isnan(end)) return start + end;
    if (!std::isnan(center)) return std::abs(center) * 2;
    // With no constraint the preferred position counts: a child at 40 that is 100 wide asks for
    // 140.
    if (std::isnan(start) && std::isnan(end)) return preferredStart;
    return std::isnan(start) ? end : start;
}

// The size on one axis from two edges, else from a percent of the box; NaN: preferred.
double constrainedSize(double start, double end, double percent, double box) {
    // Two edges win over a percent: a box of 200 with edges 10 and 30 gives 160.
    if (!std::isnan(start) && !std::isnan(end)) return box - end - start;
    // The percent is capped at 100, so 150 percent of a box of 80 gives 80, not 120.
    if (!std::isnan(percent)) return Utils::floatRound(Utils::mulMin(percent * 0.01, 1, nullptr) * box);
    return NAN;
}

double constrainedPosition(double start, double end, double center, double box, double size, double current) {
    // The centre wins over both edges here: a box of 200, a size of 50 and an offset of 10 give
    // 85. With just an end of 20 the same child lands at 130.
    if (!std::isnan(center)) return Utils::floatRound((box - size) * 0.5 + center);
    if (!std::isnan(start)) return start;
    if (!std::isnan(end)) return box - size - end;
    return current;
}
}  // namespace

SkinnableComponent* SkinBasicLayout::set_target(SkinnableComponent* value) {
    _target.reset(value);
    return value;
}

void SkinBasicLayout::measure() {
    Ref<SkinnableComponent> target = _target.lock();
    if (!target) return;
    double width = 0, height = 0;
    forEachLaidOut(target.get(), [&](ILayoutElement* e) {
        double extraX = extraSpace(e->get_left(), e->get_right(), e->get_horizontalCenter(), e->get_preferredX());
        double extraY = extraSpace(e->get_top(), e->get_bottom(), e->get_verticalCenter(), e->get_preferredY());
        width = std::ceil(Utils::mulMax(width, e->get_preferredWidth() + extraX, nullptr));
        height = std::ceil(Utils::mulMax(height, e->get_preferredHeight() + extraY, nullptr));
    });
    target->set_measuredWidth(Utils::mulMax(width, target->get_measuredWidth(), nullptr));
    target->set_measuredHeight(Utils::mulMax(height, target->get_measuredHeight(), nullptr));
}

void SkinBasicLayout::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    Ref<SkinnableComponent> target = _target.lock();
    if (!target) return;
    forEachLaidOut(target.get(), [&](ILayoutElement* e) {
        double w = constrainedSize(e->get_left(), e->get_right(), e->get_percentWidth(), unscaledWidth);
        double h = constrainedSize(e->get_top(), e->get_bottom(), e->get_percentHeight(), unscaledHeight);
        e->setLayoutBoundsSize(w, h);
        // Read back after sizing, since the child may settle on another size than requested and
        // NaN leaves the choice to it. Centring and end alignment need the real size.
        double actualW = e->get_layoutBoundsWidth(), actualH = e->get_layoutBoundsHeight();
        double x = constrainedPosition(e->get_left(), e->get_right(), e->get_horizontalCenter(), unscaledWidth, actualW,
                                       e->get_layoutBoundsX());
        double y = constrainedPosition(e->get_top(), e->get_bottom(), e->get_verticalCenter(), unscaledHeight, actualH,
                                       e->get_layoutBoundsY());
        e->setLayoutBoundsPosition(x, y);
    });
}

RT_REGISTER_CLASS(SkinBasicLayout, "org.zavevuzo.kivUI.components.supportClasses.SkinBasicLayout", Object) {
    b.property("_target", &SkinBasicLayout::get_target, &SkinBasicLayout::set_target);
    RT_ACCESSORS(target);
    RT_METHOD(measure);
    RT_METHOD(updateDisplayList);
}
