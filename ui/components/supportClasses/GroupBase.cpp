/*
 * Runs a container's passes by handing the work to an exchangeable layout object. invalidateSize
 * and invalidateDisplayList raise flags that measure and updateDisplayList test before they call
 * the layout, while the ExceptLayout variants ask for a pass and leave the flags alone. Clipping
 * and scroll positions are read from and written to the layout when there is one, otherwise
 * _layoutProperties, whose contents set_layout moves into the next layout. In the other direction
 * the layout's property changes come back through redispatchLayoutEvent, and setContentSize
 * records the content's extent and announces it. createChildren makes sure that a layout exists.
 */
#include "ui/components/supportClasses/GroupBase.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/IVisualElementContainer.h"
#include "ui/events/PropertyChangeEvent.h"
#include "ui/layouts/BasicLayout.h"

GroupBase::GroupBase() = default;

// ---- Layout ----

LayoutBase* GroupBase::get_layout() { return _layout.get(); }

LayoutBase* GroupBase::set_layout(LayoutBase* value) {
    if (value == _layout.get()) return value;
    // Holds the new layout while the old one is being detached, since _layout takes it over only
    // afterwards.
    Ref<LayoutBase> keep(value);
    if (_layout) {
        _layout->set_target(nullptr);
        _layout->removeEventListener(PropertyChangeEvent::PROPERTY_CHANGE,
                                     bindMethod(this, &GroupBase::redispatchLayoutEvent));
        // Only the clipping flag moves on to the next layout; its scroll positions stay behind.
        _layoutProperties = DynamicObject::of({{"clipAndEnableScrolling", Dynamic(_layout->get_clipAndEnableScrolling())}});
    }
    // With null the container is left without a layout: if the old one clipped and was scrolled to
    // 120, clipping still reads true from the kept object, while both scroll positions read 0.
    _layout = keep;
    if (_layout) {
        _layout->set_target(this);
        _layout->addEventListener(PropertyChangeEvent::PROPERTY_CHANGE,
                                  bindMethod(this, &GroupBase::redispatchLayoutEvent));
        // Runs after the target and the listener are in place, so a scroll change the layout
        // announces here reaches the container's listeners. A key that was never stored comes back
        // null and leaves the layout's own value alone.
        if (_layoutProperties) {
            OpenFields& kept = _layoutProperties->ensureOpenFields();
            Dynamic clip = kept.get("clipAndEnableScrolling");
            if (!clip.isNull()) _layout->set_clipAndEnableScrolling(clip.toBool());
            Dynamic v = kept.get("verticalScrollPosition");
            if (!v.isNull()) _layout->set_verticalScrollPosition(v.toNumber());
            Dynamic h = kept.get("horizontalScrollPosition");
            if (!h.isNull()) _layout->set_horizontalScrollPosition(h.toNumber());
            _layoutProperties = nullptr;
        }
    }
    invalidateSize();
    invalidateDisplayList();
    dispatchEvent(make<Event>("layoutChanged"));
    return value;
}

// ---- Elements ----

bool GroupBase::containsElement(IVisualElement* element) {
    // Climbs from the element through its parents, so an element counts at any depth and the
    // container counts as containing itself; null gives false. The comparison uses Object pointers
    // because an interface pointer to the same object can hold another address. The climb stops at
    // the first parent that is no IVisualElement.
    Object* self = this;
    IVisualElement* current = element;
    while (current) {
        if (dynamic_cast<Object*>(current) == self) return true;
        current = dynamic_cast<IVisualElement*>(current->get_parent());
        if (!current) return false;
    }
    return false;
}

int GroupBase::numElementsOutOfLayout() {
    // A get_numElements of -1, the base's answer, skips the loop and gives 0.
    int out = 0;
    const int n = get_numElements();
    for (int i = 0; i < n; ++i) {
        ElementRef e = getElementAt(i);
        if (e && !e->get_includeInLayout()) ++out;
    }
    return out;
}

Ref<VectorInt> GroupBase::getElementIndicesInView() {
    auto indices = make<VectorInt>();
    if (!get_scrollRect()) {
        for (int i = 0; i < get_numChildren(); ++i) indices->push(i);
        return indices;
    }
    // Bounds are held against the scroll rectangle: with a window from y 100, 50 high, a child at
    // y 140 that also overlaps in x counts, and one at y 160 does not. Children that are no
    // ILayoutElement are left out here, though the branch above lists them.
    for (int i = 0; i < get_numChildren(); ++i) {
        auto* e = dynamic_cast<ILayoutElement*>(getChildAt(i));
        if (!e) continue;
        auto bounds = make<Rectangle>(e->get_layoutBoundsX(), e->get_layoutBoundsY(), e->get_layoutBoundsWidth(),
                                      e->get_layoutBoundsHeight());
        Ref<Rectangle> window = get_scrollRect();
        if (window && window->intersects(bounds.get())) indices->push(i);
    }
    return indices;
}

// ---- Content size ----

void GroupBase::setContentWidth(double width) {
    if (width == _contentWidth) return;
    double old = _contentWidth;
    // Stored before the event goes out, so a listener that reads contentWidth gets the new value.
    _contentWidth = width;
    dispatchPropertyChangeEvent("contentWidth", Dynamic(old), Dynamic(width));
}

void GroupBase::setContentHeight(double height) {
    if (height == _contentHeight) return;
    double old = _contentHeight;
    _contentHeight = height;
    dispatchPropertyChangeEvent("contentHeight", Dynamic(old), Dynamic(height));
}

void GroupBase::setContentSize(double width, double height) {
    // Two separate events: going from 100 by 50 to 200 by 80, a contentWidth listener still reads
    // a height of 50.
    setContentWidth(width);
    setContentHeight(height);
}

void GroupBase::redispatchLayoutEvent(Event* event) {
    auto* pce = dynamic_cast<PropertyChangeEvent*>(event);
    if (!pce) return;
    // Changes of the layout's other properties end here and are not passed on by the container.
    if (pce->property.isString() &&
        (pce->property.asString() == "verticalScrollPosition" || pce->property.asString() == "horizontalScrollPosition"))
        dispatchEvent(Ref<Event>(pce));
}

// ---- Viewport ----

Ref<DynamicObject> GroupBase::layoutProperties() {
    // Made on the first write; the getters test the pointer themselves, so reading does not create
    // it.
    if (!_layoutProperties) _layoutProperties = make<DynamicObject>();
    return _layoutProperties;
}

bool GroupBase::get_clipAndEnableScrolling() {
    if (_layout) return _layout->get_clipAndEnableScrolling();
    if (_layoutProperties && _layoutProperties->openFields()) {
        Dynamic v = _layoutProperties->openFields()->get("clipAndEnableScrolling");
        if (!v.isNull()) return v.toBool();
    }
    return false;
}

bool GroupBase::set_clipAndEnableScrolling(bool value) {
    if (_layout) _layout->set_clipAndEnableScrolling(value);
    else layoutProperties()->ensureOpenFields().set("clipAndEnableScrolling", Dynamic(value));
    invalidateSize();
    return value;
}

double GroupBase::getHorizontalScrollPositionDelta(int navigationUnit) {
    LayoutBase* l = get_layout();
    return l ? l->getHorizontalScrollPositionDelta(navigationUnit) : 0;
}

double GroupBase::getVerticalScrollPositionDelta(int navigationUnit) {
    LayoutBase* l = get_layout();
    return l ? l->getVerticalScrollPositionDelta(navigationUnit) : 0;
}

namespace {
// Gives 0 when nothing was kept, when the object has no open fields, or when the key is absent.
double keptNumber(DynamicObject* kept, const char* name) {
    if (!kept || !kept->openFields()) return 0;
    Dynamic v = kept->openFields()->get(name);
    return v.isNull() ? 0 : v.toNumber();
}
}  // namespace

double GroupBase::get_horizontalScrollPosition() {
    if (_layout) return _layout->get_horizontalScrollPosition();
    return keptNumber(_layoutProperties.get(), "horizontalScrollPosition");
}

double GroupBase::set_horizontalScrollPosition(double value) {
    if (_layout) _layout->set_horizontalScrollPosition(value);
    else layoutProperties()->ensureOpenFields().set("horizontalScrollPosition", Dynamic(value));
    return value;
}

double GroupBase::get_verticalScrollPosition() {
    if (_layout) return _layout->get_verticalScrollPosition();
    return keptNumber(_layoutProperties.get(), "verticalScrollPosition");
}

double GroupBase::set_verticalScrollPosition(double value) {
    if (_layout) _layout->set_verticalScrollPosition(value);
    else layoutProperties()->ensureOpenFields().set("verticalScrollPosition", Dynamic(value));
    return value;
}

// ---- Invalidation ----

void GroupBase::invalidateDisplayListExceptLayout() { UIComponent::invalidateDisplayList(); }
void GroupBase::invalidateSizeExceptLayout() { UIComponent::invalidateSize(); }

void GroupBase::invalidateSize() {
    UIComponent::invalidateSize();
    layoutInvalidateSizeFlag = true;
}

void GroupBase::invalidateDisplayList() {
    UIComponent::invalidateDisplayList();
    layoutInvalidateDisplayListFlag = true;
}

// ---- Passes ----

void GroupBase::createChildren() {
    UIComponent::createChildren();
    // A layout set before the children are created stays. set_layout also raises both layout flags
    // for the first passes.
    if (!_layout) set_layout(make<BasicLayout>().get());
}

void GroupBase::measure() {
    if (!_layout || !layoutInvalidateSizeFlag) return;
    UIComponent::measure();
    _layout->measure();
}

void GroupBase::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    UIComponent::updateDisplayList(unscaledWidth, unscaledHeight);
    if (layoutInvalidateDisplayListFlag && _layout) {
        // Lowered before the layout runs: an invalidateDisplayList call from inside it raises the
        // flag again for a later pass, which lowering it afterwards would undo.
        layoutInvalidateDisplayListFlag = false;
        Ref<LayoutBase> layout = _layout;  // the layout may swap itself out meanwhile
        layout->updateDisplayList(unscaledWidth, unscaledHeight);
        layout->updateScrollRect(unscaledWidth, unscaledHeight);
    }
}

void GroupBase::childXYChanged() {
    // A child's move can affect the measured size as well as the arrangement, so the layout takes
    // part in both passes again.
    invalidateSize();
    invalidateDisplayList();
}

void GroupBase::set_scrollRect(Rectangle* value) {
    DisplayObject::set_scrollRect(value);
    if (hasEventListener("scrollRectChange")) dispatchEvent(make<Event>("scrollRectChange"));
}

RT_REGISTER_CLASS(GroupBase, "org.zavevuzo.kivUI.components.supportClasses.GroupBase", UIComponent) {
    b.implements(IViewport::staticClass());
    using C = GroupBase;
    RT_PROP_READONLY(contentWidth);
    RT_PROP_READONLY(contentHeight);
    RT_FIELD(_layoutProperties);
    RT_PROP(layout);
    RT_FIELD(layoutInvalidateDisplayListFlag);
    RT_FIELD(layoutInvalidateSizeFlag);
    RT_ACCESSORS(clipAndEnableScrolling);
    RT_ACCESSORS(horizontalScrollPosition);
    RT_ACCESSORS(verticalScrollPosition);
    RT_GETTER(numElements);
    // Paired by hand so that a write through reflection goes to this class's setter, which sends
    // scrollRectChange.
    b.property("scrollRect", &DisplayObject::get_scrollRect, &C::set_scrollRect);
    // Overridden operations.
    RT_METHOD(set_scrollRect);
    RT_METHOD(createChildren);
    RT_METHOD(invalidateSize);
    RT_METHOD(invalidateDisplayList);
    RT_METHOD(updateDisplayList);
    RT_METHOD(measure);
    RT_METHOD(childXYChanged);
    // New virtual operations, in slot order.
    RT_METHOD(getElementAt);
    RT_METHOD(getElementIndex);
    RT_METHOD(containsElement);
    RT_METHOD(getElementIndicesInView);
    RT_METHOD(setVirtualElementIndicesInView);
    RT_METHOD(getVirtualElementAt);
    // Plain members.
    RT_METHOD(setContentWidth);
    RT_METHOD(setContentHeight);
    RT_METHOD(setContentSize);
    RT_METHOD(redispatchLayoutEvent);
    RT_METHOD(getHorizontalScrollPositionDelta);
    RT_METHOD(getVerticalScrollPositionDelta);
    RT_METHOD(invalidateDisplayListExceptLayout);
    RT_METHOD(invalidateSizeExceptLayout);
}
