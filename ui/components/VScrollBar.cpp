/*
 * Applies the direction-neutral scroll bar logic it inherits to the vertical axis: the thin
 * overrides pass true to the matching Along helper, where the arithmetic is done. What is worked
 * out here is the change of viewport, which moves the wheel listeners and then takes over range
 * and value. After that the viewport's position, resize, content height and wheel events reach the
 * handlers, which keep the bar in step.
 */
#include "ui/components/VScrollBar.h"
#include "kit/events/MouseEvent.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/IViewport.h"

Dynamic VScrollBar::get_hostComponentKey() { return Dynamic(VScrollBar::staticClass()); }

void VScrollBar::updateMaximumAndPageSize() { updateMaximumAndPageSizeAlong(true); }

IViewport* VScrollBar::set_viewport(IViewport* value) {
    // Setting the same viewport again, or null when there is none, ends here, so the wheel
    // listeners are not taken off and added a second time.
    if (dynamic_cast<Object*>(value) == _viewport.get()) return value;
    if (IViewport* old = get_viewport()) {
        // Must come before the base setter, while get_viewport() still returns the old viewport.
        old->removeEventListener(MouseEvent::MOUSE_WHEEL, bindMethod(this, &VScrollBar::mouseWheelHandler));
        removeEventListener(MouseEvent::MOUSE_WHEEL, bindMethod(this, &VScrollBar::mouseWheelHandler));
    }
    ScrollBarBase::set_viewport(value);
    if (!value) return value;
    // Range before value: the position is then set against the new viewport's maximum, not the one
    // left by the old.
    updateMaximumAndPageSize();
    set_value(value->get_verticalScrollPosition());
    value->addEventListener(MouseEvent::MOUSE_WHEEL, bindMethod(this, &VScrollBar::mouseWheelHandler));
    addEventListener(MouseEvent::MOUSE_WHEEL, bindMethod(this, &VScrollBar::mouseWheelHandler));
    return value;
}

double VScrollBar::pointToValue(double, double y) { return pointToValueAlong(y, true); }

void VScrollBar::updateSkinDisplayList() { placeThumbAlong(true); }

void VScrollBar::setValue(double value) { setValueAlong(value, true); }

void VScrollBar::changeValueByPage(bool increase) { changeValueByPageAlong(increase, true); }

void VScrollBar::animatePaging(double newValue, double pageSize) { animatePagingAlong(newValue, pageSize, true); }

void VScrollBar::changeValueByStep(bool increase) { changeValueByStepAlong(increase, true); }

void VScrollBar::partAdded(const String& partName, const Dynamic& instance) {
    partAddedAlong(partName, instance, true);
}

void VScrollBar::viewportVerticalScrollPositionChangeHandler(Event*) { followViewportPosition(true); }

void VScrollBar::viewportResizeHandler(Event*) {
    if (get_viewport()) updateMaximumAndPageSize();
}

void VScrollBar::viewportContentHeightChangeHandler(Event*) { followViewportContentLength(true); }

void VScrollBar::mouseWheelHandler(MouseEvent* event) { stepViewportByWheel(event, true); }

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
