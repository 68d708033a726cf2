#include "ui/components/VScrollBar.h"
#include <cmath>
#include <cstdlib>
#include "kit/display/MouseEvent.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "src/avatar/Utils.h"
#include "ui/core/IViewport.h"
#include "ui/core/NavigationUnit.h"

namespace {
double heightOf(IViewport* viewport) {
    double h = viewport->get_height();
    return std::isnan(h) ? 0 : h;
}
}  // namespace

Dynamic VScrollBar::get_hostComponentKey() { return Dynamic(VScrollBar::staticClass()); }

void VScrollBar::updateMaximumAndPageSize() {
    IViewport* viewport = get_viewport();
    if (!viewport) return;
    double position = viewport->get_verticalScrollPosition();
    double visible = heightOf(viewport);
    double content = viewport->get_contentHeight();
    // No content yet: the value stays where the viewport is.
    set_maximum(content == 0 ? position : content - visible);
    set_pageSize(visible);
}

IViewport* VScrollBar::set_viewport(IViewport* value) {
    if (dynamic_cast<Object*>(value) == _viewport.get()) return value;
    if (IViewport* old = get_viewport()) {
        old->removeEventListener(MouseEvent::MOUSE_WHEEL, bindMethod(this, &VScrollBar::mouseWheelHandler));
        removeEventListener(MouseEvent::MOUSE_WHEEL, bindMethod(this, &VScrollBar::mouseWheelHandler));
    }
    ScrollBarBase::set_viewport(value);
    if (!value) return value;
    updateMaximumAndPageSize();
    set_value(value->get_verticalScrollPosition());
    value->addEventListener(MouseEvent::MOUSE_WHEEL, bindMethod(this, &VScrollBar::mouseWheelHandler));
    addEventListener(MouseEvent::MOUSE_WHEEL, bindMethod(this, &VScrollBar::mouseWheelHandler));
    return value;
}

double VScrollBar::pointToValue(double, double y) {
    if (!thumb || !track) return 0;
    double travel = track->get_layoutBoundsHeight() - thumb->get_layoutBoundsHeight();
    if (travel == 0) return get_minimum();
    return get_minimum() + (get_maximum() - get_minimum()) * (y / travel);
}

void VScrollBar::updateSkinDisplayList() {
    if (!thumb || !track) return;
    double trackSize = track->get_layoutBoundsHeight();
    double range = get_maximum() - get_minimum();
    double thumbSize = trackSize;
    double thumbPos = 0;
    if (range > 0) {
        if (!get_fixedThumbSize()) {
            thumbSize = std::min(get_pageSize() / (range + get_pageSize()) * trackSize, trackSize);
            thumbSize = std::max(thumb->get_minHeight(), thumbSize);
        } else {
            thumbSize = thumb->get_height();
        }
        thumbPos = (get_value() - get_minimum()) * ((trackSize - thumbSize) / range);
    }
    if (!get_fixedThumbSize()) thumb->set_height(std::ceil(thumbSize));
    if (get_autoThumbVisibility()) thumb->set_visible(thumbSize < trackSize);
    Ref<Point> at = make<Point>(0, thumbPos);
    Ref<Point> global = track->localToGlobal(at.get());
    DisplayObjectContainer* parent = thumb->get_parent();
    Ref<Point> local = parent ? parent->globalToLocal(global.get()) : at;
    thumb->setLayoutBoundsPosition(thumb->get_layoutBoundsX(), Utils::floatRound(local->y));
}

void VScrollBar::setValue(double value) {
    ScrollBarBase::setValue(value);
    if (IViewport* viewport = get_viewport()) viewport->set_verticalScrollPosition(value);
}

void VScrollBar::changeValueByPage(bool increase) {
    IViewport* viewport = get_viewport();
    if (!viewport) return ScrollBarBase::changeValueByPage(increase);
    double page = std::abs(viewport->getVerticalScrollPositionDelta(increase ? NavigationUnit::get_PAGE_DOWN()
                                                                             : NavigationUnit::get_PAGE_UP()));
    // A viewport that cannot tell its page is not paged (a NaN page would commit 0).
    if (std::isnan(page)) return;
    double old = get_pageSize();
    set_pageSize(page);
    ScrollBarBase::changeValueByPage(increase);
    set_pageSize(old);
}

void VScrollBar::animatePaging(double newValue, double pageSize) {
    if (IViewport* viewport = get_viewport()) {
        double page = std::abs(viewport->getVerticalScrollPositionDelta(
            newValue > get_value() ? NavigationUnit::get_PAGE_DOWN() : NavigationUnit::get_PAGE_UP()));
        if (!std::isnan(page)) pageSize = page;
    }
    ScrollBarBase::animatePaging(newValue, pageSize);
}

void VScrollBar::changeValueByStep(bool increase) {
    IViewport* viewport = get_viewport();
    if (!viewport) return ScrollBarBase::changeValueByStep(increase);
    double step = std::abs(
        viewport->getVerticalScrollPositionDelta(increase ? NavigationUnit::get_DOWN() : NavigationUnit::get_UP()));
    // A viewport that cannot tell its step is not stepped (a NaN step would commit 0).
    if (std::isnan(step)) return;
    double old = get_stepSize();
    set_stepSize(step);
    ScrollBarBase::changeValueByStep(increase);
    set_stepSize(old);
}

void VScrollBar::partAdded(const String& partName, const Dynamic& instance) {
    if (thumb && instance.asObject() == thumb.get()) {
        thumb->set_top(NAN);
        thumb->set_bottom(NAN);
        thumb->set_verticalCenter(NAN);
    }
    ScrollBarBase::partAdded(partName, instance);
}

void VScrollBar::viewportVerticalScrollPositionChangeHandler(Event*) {
    if (IViewport* viewport = get_viewport()) set_value(viewport->get_verticalScrollPosition());
}

void VScrollBar::viewportResizeHandler(Event*) {
    if (get_viewport()) updateMaximumAndPageSize();
}

void VScrollBar::viewportContentHeightChangeHandler(Event*) {
    if (IViewport* viewport = get_viewport()) set_maximum(viewport->get_contentHeight() - heightOf(viewport));
}

void VScrollBar::mouseWheelHandler(MouseEvent* event) {
    IViewport* viewport = get_viewport();
    if (!event || event->isDefaultPrevented() || !viewport || !viewport->get_visible() || !get_visible()) return;
    int64_t steps = useMouseWheelDelta ? std::llabs(int64_t(event->delta)) : 1;
    int unit = event->delta < 0 ? NavigationUnit::get_DOWN() : NavigationUnit::get_UP();
    scrollBySteps(viewport, true, unit, steps);
    event->preventDefault();
}

RT_REGISTER_CLASS(VScrollBar, "org.zavevuzo.kivUI.components.VScrollBar", ScrollBarBase) {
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
    RT_METHOD(viewportVerticalScrollPositionChangeHandler);
    RT_METHOD(viewportResizeHandler);
    RT_METHOD(viewportContentHeightChangeHandler);
    RT_METHOD(mouseWheelHandler);
}
