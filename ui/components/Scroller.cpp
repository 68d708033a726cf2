#include "ui/components/Scroller.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "ui/components/supportClasses/ScrollerLayout.h"
#include "ui/core/IViewport.h"
#include "ui/events/PropertyChangeEvent.h"

// ---- Properties ----

void Scroller::invalidateContentGroup() {
    if (!contentGroup) return;
    contentGroup->invalidateSize();
    contentGroup->invalidateDisplayList();
}

String Scroller::set_verticalScrollPolicy(const String& value) {
    if (value == _verticalScrollPolicy) return value;
    _verticalScrollPolicy = value;
    invalidateContentGroup();
    return value;
}

String Scroller::set_horizontalScrollPolicy(const String& value) {
    if (value == _horizontalScrollPolicy) return value;
    _horizontalScrollPolicy = value;
    invalidateContentGroup();
    return value;
}

double Scroller::set_minViewportInset(double value) {
    if (value == _minViewportInset) return value;
    _minViewportInset = value;
    invalidateContentGroup();
    return value;
}

bool Scroller::set_measuredSizeIncludesScrollBars(bool value) {
    if (value == _measuredSizeIncludesScrollBars) return value;
    _measuredSizeIncludesScrollBars = value;
    invalidateContentGroup();
    return value;
}

IViewport* Scroller::get_viewport() const { return dynamic_cast<IViewport*>(_viewport.get()); }

IViewport* Scroller::set_viewport(IViewport* value) {
    auto* object = dynamic_cast<Object*>(value);
    if (object == _viewport.get()) return value;
    uninstallViewport();
    _viewport = Ref<Object>(object);
    installViewport();
    dispatchEvent(make<Event>("viewportChanged"));
    return value;
}

void Scroller::installViewport() {
    IViewport* viewport = get_viewport();
    if (!contentGroup || !viewport) return;
    viewport->set_clipAndEnableScrolling(true);
    contentGroup->addElementAt(viewport, 0);
    viewport->addEventListener(PropertyChangeEvent::PROPERTY_CHANGE,
                               bindMethod(this, &Scroller::viewport_propertyChangeHandler));
}

void Scroller::uninstallViewport() {
    IViewport* viewport = get_viewport();
    if (!contentGroup || !viewport) return;
    viewport->set_clipAndEnableScrolling(false);
    contentGroup->removeElement(viewport);
    viewport->removeEventListener(PropertyChangeEvent::PROPERTY_CHANGE,
                                  bindMethod(this, &Scroller::viewport_propertyChangeHandler));
}

void Scroller::viewport_propertyChangeHandler(Event* event) {
    auto* change = dynamic_cast<PropertyChangeEvent*>(event);
    if (!change) return;
    if (change->property.isString() &&
        (change->property.asString() == "contentWidth" || change->property.asString() == "contentHeight"))
        invalidateContentGroup();
}

// ---- Passes ----

void Scroller::createChildren() {
    contentGroup = make<Group>();
    if (!_layout) _layout = make<ScrollerLayout>();
    contentGroup->set_layout(_layout.get());
    UIComponent::addChild(contentGroup.get());
    UIComponent::createChildren();
    installViewport();
}

void Scroller::measure() {
    UIComponent::measure();
    if (!contentGroup) return;
    set_measuredWidth(contentGroup->get_preferredWidth());
    set_measuredHeight(contentGroup->get_preferredHeight());
}

void Scroller::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    if (contentGroup) contentGroup->setLayoutBoundsSize(unscaledWidth, unscaledHeight);
}

RT_REGISTER_CLASS(Scroller, "org.zavevuzo.kivUI.components.Scroller", UIComponent) {
    using C = Scroller;
    b.field("_layout", &C::_layout);
    b.field("contentGroup", &C::contentGroup);
    b.method("createChildren", &C::createChildren);
    b.method("measure", &C::measure);
    b.method("updateDisplayList", &C::updateDisplayList);
    b.field("_verticalScrollPolicy", &C::_verticalScrollPolicy);
    b.property("verticalScrollPolicy", &C::get_verticalScrollPolicy, &C::set_verticalScrollPolicy);
    b.field("_horizontalScrollPolicy", &C::_horizontalScrollPolicy);
    b.property("horizontalScrollPolicy", &C::get_horizontalScrollPolicy, &C::set_horizontalScrollPolicy);
    b.field("horizontalScrollBar", &C::horizontalScrollBar);
    b.field("verticalScrollBar", &C::verticalScrollBar);
    b.field("_viewport", &C::_viewport);
    b.property("viewport", &C::get_viewport, &C::set_viewport);
    b.method("installViewport", &C::installViewport);
    b.method("uninstallViewport", &C::uninstallViewport);
    b.field("_minViewportInset", &C::_minViewportInset);
    b.property("minViewportInset", &C::get_minViewportInset, &C::set_minViewportInset);
    b.field("_measuredSizeIncludesScrollBars", &C::_measuredSizeIncludesScrollBars);
    b.property("measuredSizeIncludesScrollBars", &C::get_measuredSizeIncludesScrollBars,
               &C::set_measuredSizeIncludesScrollBars);
    b.method("viewport_propertyChangeHandler", &C::viewport_propertyChangeHandler);
}
