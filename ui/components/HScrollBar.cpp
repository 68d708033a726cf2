#include "ui/components/HScrollBar.h"
#include <cmath>
#include <cstdlib>
#include "kit/display/MouseEvent.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "src/avatar/Utils.h"
#include "ui/core/IViewport.h"
#include "ui/core/NavigationUnit.h"

namespace {
double widthOf(IViewport* viewport) {
    double w = viewport->get_width();
    return std::isnan(w) ? 0 : w;
}
// After the viewport's own wheel listeners, the vertical bar's among them.
const int kViewportWheelPriority = -50;
}  // namespace

Dynamic HScrollBar::get_hostComponentKey() { return Dynamic(HScrollBar::staticClass()); }

void HScrollBar::updateMaximumAndPageSize() {
    IViewport* viewport = get_viewport();
    if (!viewport) return;
    double visible = widthOf(viewport);
    double content = viewport->get_contentWidth();
    // No content yet: the value stays where the viewport is.
    set_maximum(content == 0 ? viewport->get_horizontalScrollPosition() : content - visible);
    set_pageSize(visible);
}

IViewport* HScrollBar::set_viewport(IViewport* value) {
    if (dynamic_cast<Object*>(value) == _viewport.get()) return value;
    if (IViewport* old = get_viewport()) {
        old->removeEventListener(MouseEvent::MOUSE_WHEEL, bindMethod(this, &HScrollBar::mouseWheelHandler));
        removeEventListener(MouseEvent::MOUSE_WHEEL, bindMethod(this, &HScrollBar::hsb_mouseWheelHandler), true);
    }
    ScrollBarBase::set_viewport(value);
    if (!value) return value;
    updateMaximumAndPageSize();
    set_value(value->get_horizontalScrollPosition());
    value->addEventListener(MouseEvent::MOUSE_WHEEL, bindMethod(this, &HScrollBar::mouseWheelHandler), false,
                            kViewportWheelPriority);
    addEventListener(MouseEvent::MOUSE_WHEEL, bindMethod(this, &HScrollBar::hsb_mouseWheelHandler), true, 0);
    return value;
}

double HScrollBar::pointToValue(double x, double) {
    if (!thumb || !track) return 0;
    double travel = track->get_layoutBoundsWidth() - thumb->get_layoutBoundsWidth();
    if (travel == 0) return get_minimum();
    return get_minimum() + (x / travel) * (get_maximum() - get_minimum());
}

void HScrollBar::updateSkinDisplayList() {
    if (!thumb || !track) return;
    double trackSize = track->get_layoutBoundsWidth();
    double range = get_maximum() - get_minimum();
    double thumbSize = trackSize;
    double thumbPos = 0;
    if (range > 0) {
        if (!get_fixedThumbSize()) {
            thumbSize = std::min(get_pageSize() / (range + get_pageSize()) * trackSize, trackSize);
            thumbSize = std::max(thumb->get_minWidth(), thumbSize);
        } else {
            thumbSize = thumb->get_width();
        }
        thumbPos = (get_value() - get_minimum()) * ((trackSize - thumbSize) / range);
    }
    if (!get_fixedThumbSize()) thumb->set_width(std::ceil(thumbSize));
    if (get_autoThumbVisibility()) thumb->set_visible(thumbSize < trackSize);
    Ref<Point> at = make<Point>(thumbPos, 0);
    Ref<Point> global = track->localToGlobal(at.get());
    DisplayObjectContainer* parent = thumb->get_parent();
    Ref<Point> local = parent ? parent->globalToLocal(global.get()) : at;
    thumb->setLayoutBoundsPosition(Utils::floatRound(local->x), thumb->get_layoutBoundsY());
}

void HScrollBar::setValue(double value) {
    ScrollBarBase::setValue(value);
    if (IViewport* viewport = get_viewport()) viewport->set_horizontalScrollPosition(value);
}

void HScrollBar::changeValueByPage(bool increase) {
    IViewport* viewport = get_viewport();
    if (!viewport) return ScrollBarBase::changeValueByPage(increase);
    double page = std::abs(viewport->getHorizontalScrollPositionDelta(increase ? NavigationUnit::PAGE_RIGHT
                                                                               : NavigationUnit::PAGE_LEFT));
    // A viewport that cannot tell its page is not paged (a NaN page would commit 0).
    if (std::isnan(page)) return;
    double old = get_pageSize();
    set_pageSize(page);
    ScrollBarBase::changeValueByPage(increase);
    set_pageSize(old);
}

void HScrollBar::animatePaging(double newValue, double pageSize) {
    if (IViewport* viewport = get_viewport()) {
        double page = std::abs(viewport->getHorizontalScrollPositionDelta(
            newValue > get_value() ? NavigationUnit::PAGE_RIGHT : NavigationUnit::PAGE_LEFT));
        if (!std::isnan(page)) pageSize = page;
    }
    ScrollBarBase::animatePaging(newValue, pageSize);
}

void HScrollBar::changeValueByStep(bool increase) {
    IViewport* viewport = get_viewport();
    if (!viewport) return ScrollBarBase::changeValueByStep(increase);
    double step = std::abs(viewport->getHorizontalScrollPositionDelta(increase ? NavigationUnit::get_RIGHT()
                                                                               : NavigationUnit::get_LEFT()));
    // A viewport that cannot tell its step is not stepped (a NaN step would commit 0).
    if (std::isnan(step)) return;
    double old = get_stepSize();
    set_stepSize(step);
    ScrollBarBase::changeValueByStep(increase);
    set_stepSize(old);
}

void HScrollBar::partAdded(const String& partName, const Dynamic& instance) {
    if (thumb && instance.asObject() == thumb.get()) {
        thumb->set_left(NAN);
        thumb->set_right(NAN);
        thumb->set_horizontalCenter(NAN);
    }
    ScrollBarBase::partAdded(partName, instance);
}

void HScrollBar::viewportHorizontalScrollPositionChangeHandler(Event*) {
    if (IViewport* viewport = get_viewport()) set_value(viewport->get_horizontalScrollPosition());
}

void HScrollBar::viewportResizeHandler(Event*) {
    if (get_viewport()) updateMaximumAndPageSize();
}

void HScrollBar::viewportContentWidthChangeHandler(Event*) {
    if (IViewport* viewport = get_viewport()) set_maximum(viewport->get_contentWidth() - widthOf(viewport));
}

void HScrollBar::mouseWheelHandler(MouseEvent* event) {
    IViewport* viewport = get_viewport();
    if (!event || event->isDefaultPrevented() || !viewport || !viewport->get_visible() || !get_visible()) return;
    int64_t steps = useMouseWheelDelta ? std::llabs(int64_t(event->delta)) : 1;
    int unit = event->delta < 0 ? NavigationUnit::get_RIGHT() : NavigationUnit::get_LEFT();
    scrollBySteps(viewport, false, unit, steps);
    event->preventDefault();
}

void HScrollBar::hsb_mouseWheelHandler(MouseEvent* event) {
    IViewport* viewport = get_viewport();
    if (!event || event->isDefaultPrevented() || !viewport || !viewport->get_visible()) return;
    event->stopImmediatePropagation();
    viewport->dispatchEvent(Ref<Event>(event));
    // The second dispatch cleared the stop flags of the first: it still ends here.
    event->stopImmediatePropagation();
}

RT_REGISTER_CLASS(HScrollBar, "org.zavevuzo.kivUI.components.HScrollBar", ScrollBarBase) {
    RT_METHOD(get_hostComponentKey);
    RT_METHOD(updateMaximumAndPageSize);
    RT_METHOD(set_viewport);
    RT_METHOD(pointToValue);
    RT_METHOD(updateSkinDisplayList);
    RT_METHOD(setValue);
    RT_METHOD(changeValueByPage, {Dynamic(true)});
    RT_METHOD(animatePaging);
    RT_METHOD(changeValueByStep, {Dynamic(true)});
    RT_METHOD(partAdded);
    RT_METHOD(viewportHorizontalScrollPositionChangeHandler);
    RT_METHOD(viewportResizeHandler);
    RT_METHOD(viewportContentWidthChangeHandler);
    RT_METHOD(mouseWheelHandler);
    RT_METHOD(hsb_mouseWheelHandler);
}
