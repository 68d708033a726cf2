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
    if (!assign(_verticalScrollPolicy, value)) return value;
    invalidateContentGroup();
    return value;
}

String Scroller::set_horizontalScrollPolicy(const String& value) {
    if (!assign(_horizontalScrollPolicy, value)) return value;
    invalidateContentGroup();
    return value;
}

double Scroller::set_minViewportInset(double value) {
    if (!assign(_minViewportInset, value)) return value;
    invalidateContentGroup();
    return value;
}

bool Scroller::set_measuredSizeIncludesScrollBars(bool value) {
    if (!assign(_measuredSizeIncludesScrollBars, value)) return value;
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
    RT_FIELD(_layout);
    RT_FIELD(contentGroup);
    RT_METHOD(createChildren);
    RT_METHOD(measure);
    RT_METHOD(updateDisplayList);
    RT_PROP(verticalScrollPolicy);
    RT_PROP(horizontalScrollPolicy);
    RT_FIELD(horizontalScrollBar);
    RT_FIELD(verticalScrollBar);
    RT_PROP(viewport);
    RT_METHOD(installViewport);
    RT_METHOD(uninstallViewport);
    RT_PROP(minViewportInset);
    RT_PROP(measuredSizeIncludesScrollBars);
    RT_METHOD(viewport_propertyChangeHandler);
}
