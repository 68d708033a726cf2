/*
 * Supplies the horizontal side of the shared scroll bar logic: most overrides forward to an
 * "Along" method of the base class with false for the horizontal axis. What is particular to this
 * class is the wheel routing set up in set_viewport. A turn over the bar is caught in the capture
 * phase and dispatched again from the viewport, where the viewport's own listeners run first and
 * mouseWheelHandler scrolls last.
 */
#include "ui/components/HScrollBar.h"
#include "kit/events/MouseEvent.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/IViewport.h"

namespace {
// After the viewport's own wheel listeners, the vertical bar's among them.
const int kViewportWheelPriority = -50;
}  // namespace

Dynamic HScrollBar::get_hostComponentKey() { return Dynamic(HScrollBar::staticClass()); }

void HScrollBar::updateMaximumAndPageSize() { updateMaximumAndPageSizeAlong(false); }

IViewport* HScrollBar::set_viewport(IViewport* value) {
    // Compared as objects, since the stored viewport is not held as an interface pointer. Setting
    // null when there is no viewport also ends here.
    if (dynamic_cast<Object*>(value) == _viewport.get()) return value;
    if (IViewport* old = get_viewport()) {
        // The old listeners go before the base call, while get_viewport still gives the old
        // viewport. The capture flag has to match the one used when adding, or the bar's listener
        // would stay.
        old->removeEventListener(MouseEvent::MOUSE_WHEEL, bindMethod(this, &HScrollBar::mouseWheelHandler));
        removeEventListener(MouseEvent::MOUSE_WHEEL, bindMethod(this, &HScrollBar::hsb_mouseWheelHandler), true);
    }
    ScrollBarBase::set_viewport(value);
    if (!value) return value;
    // The range is set before the value, so the scroll position is taken against the new
    // viewport's maximum and not the previous one.
    updateMaximumAndPageSize();
    set_value(value->get_horizontalScrollPosition());
    value->addEventListener(MouseEvent::MOUSE_WHEEL, bindMethod(this, &HScrollBar::mouseWheelHandler), false,
                            kViewportWheelPriority);
    // Capturing lets the bar take the turn before the skin parts under the mouse receive it.
    addEventListener(MouseEvent::MOUSE_WHEEL, bindMethod(this, &HScrollBar::hsb_mouseWheelHandler), true, 0);
    return value;
}

double HScrollBar::pointToValue(double x, double) { return pointToValueAlong(x, false); }

void HScrollBar::updateSkinDisplayList() { placeThumbAlong(false); }

void HScrollBar::setValue(double value) { setValueAlong(value, false); }

void HScrollBar::changeValueByPage(bool increase) { changeValueByPageAlong(increase, false); }

void HScrollBar::animatePaging(double newValue, double pageSize) { animatePagingAlong(newValue, pageSize, false); }

void HScrollBar::changeValueByStep(bool increase) { changeValueByStepAlong(increase, false); }

void HScrollBar::partAdded(const String& partName, const Dynamic& instance) {
    partAddedAlong(partName, instance, false);
}

void HScrollBar::viewportHorizontalScrollPositionChangeHandler(Event*) { followViewportPosition(false); }

void HScrollBar::viewportResizeHandler(Event*) {
    if (get_viewport()) updateMaximumAndPageSize();
}

void HScrollBar::viewportContentWidthChangeHandler(Event*) { followViewportContentLength(false); }

void HScrollBar::mouseWheelHandler(MouseEvent* event) { stepViewportByWheel(event, false); }

void HScrollBar::hsb_mouseWheelHandler(MouseEvent* event) {
    IViewport* viewport = get_viewport();
    // A turn already prevented has been used by someone else, and a hidden viewport is not
    // scrolled. In these cases the event carries on untouched.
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
