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
    Ref<LayoutBase> keep(value);
    if (_layout) {
        _layout->set_target(nullptr);
        _layout->removeEventListener(PropertyChangeEvent::PROPERTY_CHANGE,
                                     bindMethod(this, &GroupBase::redispatchLayoutEvent));
        // Only the clipping flag moves on to the next layout; its scroll positions stay behind.
        _layoutProperties = DynamicObject::of({{"clipAndEnableScrolling", Dynamic(_layout->get_clipAndEnableScrolling())}});
    }
    _layout = keep;
    if (_layout) {
        _layout->set_target(this);
        _layout->addEventListener(PropertyChangeEvent::PROPERTY_CHANGE,
                                  bindMethod(this, &GroupBase::redispatchLayoutEvent));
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
    Object* self = this;
    IVisualElement* current = element;
    while (current) {
        if (dynamic_cast<Object*>(current) == self) return true;
        current = dynamic_cast<IVisualElement*>(current->get_parent());
        if (!current) return false;
    }
    return false;
}

Ref<VectorInt> GroupBase::getElementIndicesInView() {
    auto indices = make<VectorInt>();
    if (!get_scrollRect()) {
        for (int i = 0; i < get_numChildren(); ++i) indices->push(i);
        return indices;
    }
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
    setContentWidth(width);
    setContentHeight(height);
}

void GroupBase::redispatchLayoutEvent(Event* event) {
    auto* pce = dynamic_cast<PropertyChangeEvent*>(event);
    if (!pce) return;
    if (pce->property.isString() &&
        (pce->property.asString() == "verticalScrollPosition" || pce->property.asString() == "horizontalScrollPosition"))
        dispatchEvent(Ref<Event>(pce));
}

// ---- Viewport ----

Ref<DynamicObject> GroupBase::layoutProperties() {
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
        layoutInvalidateDisplayListFlag = false;
        Ref<LayoutBase> layout = _layout;  // the layout may swap itself out meanwhile
        layout->updateDisplayList(unscaledWidth, unscaledHeight);
        layout->updateScrollRect(unscaledWidth, unscaledHeight);
    }
}

void GroupBase::childXYChanged() {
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
    b.field("_contentWidth", &C::_contentWidth);
    b.field("_contentHeight", &C::_contentHeight);
    b.field("_layoutProperties", &C::_layoutProperties);
    b.field("_layout", &C::_layout);
    b.field("layoutInvalidateDisplayListFlag", &C::layoutInvalidateDisplayListFlag);
    b.field("layoutInvalidateSizeFlag", &C::layoutInvalidateSizeFlag);
    b.property("layout", &C::get_layout, &C::set_layout);
    b.readOnly("contentWidth", &C::get_contentWidth);
    b.readOnly("contentHeight", &C::get_contentHeight);
    b.property("clipAndEnableScrolling", &C::get_clipAndEnableScrolling, &C::set_clipAndEnableScrolling);
    b.property("horizontalScrollPosition", &C::get_horizontalScrollPosition, &C::set_horizontalScrollPosition);
    b.property("verticalScrollPosition", &C::get_verticalScrollPosition, &C::set_verticalScrollPosition);
    b.readOnly("numElements", &C::get_numElements);
    b.property("scrollRect", &DisplayObject::get_scrollRect, &C::set_scrollRect);
    // Overridden operations.
    b.method("set_scrollRect", &C::set_scrollRect);
    b.method("createChildren", &C::createChildren);
    b.method("invalidateSize", &C::invalidateSize);
    b.method("invalidateDisplayList", &C::invalidateDisplayList);
    b.method("updateDisplayList", &C::updateDisplayList);
    b.method("measure", &C::measure);
    b.method("childXYChanged", &C::childXYChanged);
    // New virtual operations, in slot order.
    b.method("get_layout", &C::get_layout);
    b.method("set_layout", &C::set_layout);
    b.method("get_numElements", &C::get_numElements);
    b.method("getElementAt", &C::getElementAt);
    b.method("getElementIndex", &C::getElementIndex);
    b.method("containsElement", &C::containsElement);
    b.method("getElementIndicesInView", &C::getElementIndicesInView);
    b.method("setVirtualElementIndicesInView", &C::setVirtualElementIndicesInView);
    b.method("getVirtualElementAt", &C::getVirtualElementAt);
    // Plain members.
    b.method("get_contentWidth", &C::get_contentWidth);
    b.method("setContentWidth", &C::setContentWidth);
    b.method("get_contentHeight", &C::get_contentHeight);
    b.method("setContentHeight", &C::setContentHeight);
    b.method("setContentSize", &C::setContentSize);
    b.method("redispatchLayoutEvent", &C::redispatchLayoutEvent);
    b.method("get_clipAndEnableScrolling", &C::get_clipAndEnableScrolling);
    b.method("set_clipAndEnableScrolling", &C::set_clipAndEnableScrolling);
    b.method("getHorizontalScrollPositionDelta", &C::getHorizontalScrollPositionDelta);
    b.method("getVerticalScrollPositionDelta", &C::getVerticalScrollPositionDelta);
    b.method("get_horizontalScrollPosition", &C::get_horizontalScrollPosition);
    b.method("set_horizontalScrollPosition", &C::set_horizontalScrollPosition);
    b.method("get_verticalScrollPosition", &C::get_verticalScrollPosition);
    b.method("set_verticalScrollPosition", &C::set_verticalScrollPosition);
    b.method("invalidateDisplayListExceptLayout", &C::invalidateDisplayListExceptLayout);
    b.method("invalidateSizeExceptLayout", &C::invalidateSizeExceptLayout);
}
