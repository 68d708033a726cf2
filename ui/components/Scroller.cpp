/*
 * Shows one viewport together with up to two skin-supplied scroll bars, all placed in an inner
 * group whose layout arranges them. Property setters and changes of the viewport's content size
 * invalidate that group, not the component itself. The viewport enters the group only while a skin
 * object is present, so attaching and detaching a skin installs and uninstalls it. Wheel events
 * caught on the group are turned into scroll steps. Seen as an element container, the component is
 * read-only and holds at most the viewport.
 */
#include "ui/components/Scroller.h"
#include <cstdlib>
#include "kit/events/MouseEvent.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "kit/display/Error.h"
#include "ui/components/supportClasses/ScrollerLayout.h"
#include "ui/core/IViewport.h"
#include "ui/core/NavigationUnit.h"
#include "ui/core/SkinPartUtil.h"
#include "ui/events/PropertyChangeEvent.h"

Scroller::Scroller() { set_focusEnabled(true); }

// ---- Properties ----

LayoutBase* Scroller::set_layout(LayoutBase* value) {
    if (value == _layout.get()) return value;
    _layout = value;
    // Before createChildren there is no group; the layout then waits in the field and is handed
    // over there.
    if (contentGroup) contentGroup->set_layout(value);
    return value;
}

// Asks for both a new measurement and a new arrangement, since policies, insets and content size
// can affect either. Before the group exists nothing has been laid out, so there is nothing to
// invalidate.
void Scroller::invalidateSkin() {
    if (!contentGroup) return;
    contentGroup->invalidateSize();
    contentGroup->invalidateDisplayList();
}

String Scroller::set_verticalScrollPolicy(const String& value) {
    if (::assign(_verticalScrollPolicy, value)) invalidateSkin();
    return value;
}

String Scroller::set_horizontalScrollPolicy(const String& value) {
    if (::assign(_horizontalScrollPolicy, value)) invalidateSkin();
    return value;
}

double Scroller::set_minViewportInset(double value) {
    if (::assign(_minViewportInset, value)) invalidateSkin();
    return value;
}

bool Scroller::set_measuredSizeIncludesScrollBars(bool value) {
    if (::assign(_measuredSizeIncludesScrollBars, value)) invalidateSkin();
    return value;
}

// Bars that are already present get the new value here; one that arrives later picks it up in
// partAdded.
bool Scroller::set_useMouseWheelDelta(bool value) {
    if (!::assign(_useMouseWheelDelta, value)) return value;
    if (horizontalScrollBar) horizontalScrollBar->useMouseWheelDelta = value;
    if (verticalScrollBar) verticalScrollBar->useMouseWheelDelta = value;
    return value;
}

// ---- Viewport ----

IViewport* Scroller::get_viewport() const { return dynamic_cast<IViewport*>(_viewport.get()); }

IViewport* Scroller::set_viewport(IViewport* value) {
    // Identity is compared on the Object pointer, because an interface pointer to the same
    // instance may hold a different address. A null value stays null and simply takes the old
    // viewport out.
    auto* object = dynamic_cast<Object*>(value);
    if (object == _viewport.get()) return value;
    // Refused before anything changes: the old viewport stays installed.
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(object))
        if (container->contains(this) || (contentGroup && container->contains(contentGroup.get())))
            ArgumentError::raise("An object cannot be added as a child of itself or one of its children.", 2150);
    // Has to run before the field changes, as uninstallViewport reads the viewport to remove from
    // it.
    uninstallViewport();
    _viewport = object;
    installViewport();
    dispatchEvent(make<Event>("viewportChanged"));
    return value;
}

// Also called from attachSkin, so a viewport set before the skin is put into the group once the
// skin arrives.
void Scroller::installViewport() {
    IViewport* viewport = get_viewport();
    if (!get_skinObject().isNull() && viewport && contentGroup) {
        viewport->set_clipAndEnableScrolling(true);
        // Index 0 keeps the viewport beneath the scroll bars, which would otherwise be covered by
        // it.
        contentGroup->addElementAt(viewport, 0);
        viewport->addEventListener(PropertyChangeEvent::PROPERTY_CHANGE,
                                   bindMethod(this, &Scroller::viewport_propertyChangeHandler));
    }
    // Outside the condition on purpose: the bars follow the current viewport even when it is null
    // or not in the group.
    if (verticalScrollBar) verticalScrollBar->set_viewport(viewport);
    if (horizontalScrollBar) horizontalScrollBar->set_viewport(viewport);
}

void Scroller::uninstallViewport() {
    if (horizontalScrollBar) horizontalScrollBar->set_viewport(nullptr);
    if (verticalScrollBar) verticalScrollBar->set_viewport(nullptr);
    IViewport* viewport = get_viewport();
    if (!get_skinObject().isNull() && viewport && contentGroup) {
        viewport->set_clipAndEnableScrolling(false);
        // The viewport may have been moved to another parent in the meantime, so it is removed
        // only if the group still holds it.
        if (contentGroup->containsElement(viewport)) contentGroup->removeElement(viewport);
        viewport->removeEventListener(PropertyChangeEvent::PROPERTY_CHANGE,
                                      bindMethod(this, &Scroller::viewport_propertyChangeHandler));
    }
}

void Scroller::viewport_propertyChangeHandler(Event* event) {
    auto* change = dynamic_cast<PropertyChangeEvent*>(event);
    if (!change) return;
    String property = change->property.toString();
    // Only the content size matters for the arrangement; other changes, such as a scroll position,
    // cause no new layout from here.
    if (property == "contentWidth" || property == "contentHeight") invalidateSkin();
}

// ---- Passes ----

void Scroller::createChildren() {
    // The group comes before the base call, because installViewport and partAdded skip their group
    // work without it.
    contentGroup = make<Group>();
    if (!_layout) _layout = make<ScrollerLayout>();
    contentGroup->set_layout(_layout.get());
    UIComponent::addChild(contentGroup.get());
    contentGroup->addEventListener(MouseEvent::MOUSE_WHEEL, bindMethod(this, &Scroller::contentGroup_mouseWheelHandler));
    SkinnableComponent::createChildren();
}

void Scroller::measure() {
    if (!contentGroup) return UIComponent::measure();
    set_measuredWidth(contentGroup->get_preferredWidth());
    set_measuredHeight(contentGroup->get_preferredHeight());
}

void Scroller::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    // The group always gets the full size; dividing it between viewport and bars is left to the
    // group's layout.
    if (contentGroup) contentGroup->setLayoutBoundsSize(unscaledWidth, unscaledHeight);
}

// Names this class explicitly, so a subclass that does not override the method shares the same
// key.
Dynamic Scroller::get_hostComponentKey() { return Dynamic(Scroller::staticClass()); }

// ---- Element container ----

bool Scroller::isViewport(IVisualElement* element) const {
    return element && _viewport && dynamic_cast<Object*>(element) == _viewport.get();
}

int Scroller::get_numElements() { return _viewport ? 1 : 0; }

void Scroller::throwRangeError(int index) {
    RangeError::raise("索引:\"" + std::to_string(index) + "\"超出可视元素索引范围");
}

ElementRef Scroller::getElementAt(int index) {
    // Index 0 is valid only with a viewport set. getElementIndex, by contrast, answers -1 for a
    // stranger and raises nothing.
    if (!_viewport || index != 0) throwRangeError(index);
    return ElementRef(get_viewport());
}

int Scroller::getElementIndex(IVisualElement* element) { return isViewport(element) ? 0 : -1; }

bool Scroller::containsElement(IVisualElement* element) { return isViewport(element); }

void Scroller::throwNotSupportedError() { Error::raise("此方法在Scroller组件内不可用!"); }

// The element is changed through set_viewport alone, so every mutator raises. Those with a result
// have no return statement and depend on throwNotSupportedError never coming back.
ElementRef Scroller::addElement(const ElementRef&) { throwNotSupportedError(); }
ElementRef Scroller::addElementAt(const ElementRef&, int) { throwNotSupportedError(); }
ElementRef Scroller::removeElement(IVisualElement*) { throwNotSupportedError(); }
ElementRef Scroller::removeElementAt(int) { throwNotSupportedError(); }
void Scroller::removeAllElements() { throwNotSupportedError(); }
void Scroller::setElementIndex(IVisualElement*, int) { throwNotSupportedError(); }
void Scroller::swapElements(IVisualElement*, IVisualElement*) { throwNotSupportedError(); }
void Scroller::swapElementsAt(int, int) { throwNotSupportedError(); }

// ---- Skin ----

namespace {
// The scroll bar part that instance is, if it is one of the two.
ScrollBarBase* scrollBarPart(Scroller* scroller, const Dynamic& instance) {
    // Matches by identity with the part fields, not by part name, so a field must hold the
    // instance when partAdded or partRemoved runs.
    Object* o = instance.asObject();
    if (!o) return nullptr;
    if (scroller->verticalScrollBar && o == scroller->verticalScrollBar.get()) return scroller->verticalScrollBar.get();
    if (scroller->horizontalScrollBar && o == scroller->horizontalScrollBar.get())
        return scroller->horizontalScrollBar.get();
    return nullptr;
}
}  // namespace

void Scroller::attachSkin(const Dynamic& skin) {
    // The base step goes first so that bars it has filled in also receive the viewport.
    SkinnableComponent::attachSkin(skin);
    installViewport();
}

void Scroller::detachSkin(const Dynamic& skin) {
    // Mirrors attachSkin in reverse: once the skin object is null, uninstallViewport would skip
    // taking the viewport out of the group and leave its listener attached.
    uninstallViewport();
    SkinnableComponent::detachSkin(skin);
}

void Scroller::partAdded(const String& partName, const Dynamic& instance) {
    SkinnableComponent::partAdded(partName, instance);
    ScrollBarBase* bar = scrollBarPart(this, instance);
    if (!bar) return;
    // May be null if no viewport is set yet; installViewport passes it on later.
    bar->set_viewport(get_viewport());
    bar->useMouseWheelDelta = _useMouseWheelDelta;
    if (contentGroup) contentGroup->addElement(bar);
}

void Scroller::partRemoved(const String& partName, const Dynamic& instance) {
    SkinnableComponent::partRemoved(partName, instance);
    ScrollBarBase* bar = scrollBarPart(this, instance);
    if (!bar) return;
    bar->set_viewport(nullptr);
    // The parent is checked first, since the bar may have been moved elsewhere since it was added.
    if (contentGroup && bar->get_parent() == contentGroup.get()) contentGroup->removeElement(bar);
}

void Scroller::contentGroup_mouseWheelHandler(MouseEvent* event) {
    IViewport* viewport = get_viewport();
    if (!event || event->isDefaultPrevented() || !viewport || !viewport->get_visible()) return;
    // Widened to 64 bits before the absolute value, so even the smallest int has a positive
    // counterpart. A delta of -3 gives 3 steps down, or right when only the horizontal bar is
    // visible.
    int64_t steps = std::llabs(int64_t(event->delta));
    // The vertical bar wins when both are visible; the wheel scrolls sideways only if it is
    // missing or hidden.
    if (verticalScrollBar && verticalScrollBar->get_visible()) {
        int unit = event->delta < 0 ? NavigationUnit::get_DOWN() : NavigationUnit::get_UP();
        ScrollBarBase::scrollBySteps(viewport, true, unit, steps);
    } else if (horizontalScrollBar && horizontalScrollBar->get_visible()) {
        int unit = event->delta < 0 ? NavigationUnit::get_RIGHT() : NavigationUnit::get_LEFT();
        ScrollBarBase::scrollBySteps(viewport, false, unit, steps);
    } else {
        // Leaves the event unmarked, so an enclosing Scroller can still use it.
        return;
    }
    // Marks the wheel turn as used: an enclosing Scroller that gets the same event stops at its
    // isDefaultPrevented test instead of scrolling too.
    event->preventDefault();
}

RT_REGISTER_CLASS(Scroller, "org.zavevuzo.kivUI.components.Scroller", SkinnableComponent) {
    b.implements(IVisualElementContainer::staticClass());
    RT_PROP(layout);
    RT_FIELD(contentGroup);
    RT_METHOD(createChildren);
    RT_METHOD(measure);
    RT_METHOD(updateDisplayList);
    RT_METHOD(get_hostComponentKey);
    RT_PROP(verticalScrollPolicy);
    RT_PROP(horizontalScrollPolicy);
    RT_METHOD(invalidateSkin);
    RT_FIELD(horizontalScrollBar);
    RT_FIELD(verticalScrollBar);
    RT_PROP(viewport);
    RT_PROP(useMouseWheelDelta);
    RT_METHOD(installViewport);
    RT_METHOD(uninstallViewport);
    RT_PROP(minViewportInset);
    RT_PROP(measuredSizeIncludesScrollBars);
    RT_METHOD(viewport_propertyChangeHandler);
    RT_GETTER(numElements);
    RT_METHOD(throwRangeError);
    RT_METHOD(getElementAt);
    RT_METHOD(getElementIndex);
    RT_METHOD(containsElement);
    RT_METHOD(throwNotSupportedError);
    RT_METHOD(addElement);
    RT_METHOD(addElementAt);
    RT_METHOD(removeElement);
    RT_METHOD(removeElementAt);
    RT_METHOD(removeAllElements);
    RT_METHOD(setElementIndex);
    RT_METHOD(swapElements);
    RT_METHOD(swapElementsAt);
    RT_METHOD(attachSkin);
    RT_METHOD(detachSkin);
    RT_METHOD(partAdded);
    RT_METHOD(partRemoved);
    RT_METHOD(contentGroup_mouseWheelHandler);
    // Declares the two bars as skin parts under the same names as their reflected fields above, so
    // a renamed field needs both places changed.
    SkinPartUtil::declareSkinParts(b.info(), {"horizontalScrollBar", "verticalScrollBar"});
}
