#include "ui/core/UIComponent.h"
#include "kit/display/Stage.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/KivGlobals.h"
#include "ui/events/MoveEvent.h"
#include "ui/events/PropertyChangeEvent.h"
#include "ui/events/ResizeEvent.h"
#include "ui/events/UIEvent.h"
#include "ui/managers/ISystemManager.h"
#include "ui/managers/LayoutManager.h"
#include "ui/managers/ToolTipManager.h"

namespace {
// A listener bound to the component without owning it; safe inside the constructor,
// where a strong binding would free the object when the temporary goes.
Ref<Function> selfListener(UIComponent* self, void (UIComponent::*m)(Event*)) {
    BoundMethod::Invoker inv = [m](Object* o, const DynArgs& a) {
        (static_cast<UIComponent*>(o)->*m)(a.empty() ? nullptr : a[0].as<Event>());
        return Dynamic();
    };
    return make<BoundMethod>(self, methodKey(m), std::move(inv), true);
}
LayoutManager* layoutManager() { return KivGlobals::layoutManager.get(); }
}  // namespace

UIComponent::UIComponent() {
    set_focusRect(Dynamic(false));
    addEventListener(Event::ADDED_TO_STAGE, selfListener(this, &UIComponent::pri_onAddedToStage));
    addEventListener(Event::ADDED_TO_STAGE, selfListener(this, &UIComponent::checkInvalidateFlag));
}

// ---- The kit's event-dispatcher interface ----

void UIComponent::addEventListener(const String& type, const Ref<Function>& listener, bool useCapture, int priority,
                                   bool useWeakReference) {
    Sprite::addEventListener(type, listener, useCapture, priority, useWeakReference);
}
bool UIComponent::dispatchEvent(const Ref<Event>& event) { return Sprite::dispatchEvent(event); }
bool UIComponent::hasEventListener(const String& type) { return Sprite::hasEventListener(type); }
void UIComponent::removeEventListener(const String& type, const Ref<Function>& listener, bool useCapture) {
    Sprite::removeEventListener(type, listener, useCapture);
}
bool UIComponent::willTrigger(const String& type) { return Sprite::willTrigger(type); }

// ---- Tool tip, pop-up, enabled ----

Dynamic UIComponent::set_toolTip(const Dynamic& value) {
    if (Dynamic::strictEquals(value, _p_toolTip)) return value;
    Dynamic old = _p_toolTip;
    _p_toolTip = value;
    ToolTipManager::registerToolTip(this, old, value);
    dispatchEvent(make<Event>("toolTipChanged"));
    return value;
}

ClassInfo* UIComponent::set_toolTipClass(ClassInfo* value) {
    if (value != _p_toolTipClass) _p_toolTipClass = value;
    return value;
}

bool UIComponent::set_isPopUp(bool value) { return _isPopUp = value; }

bool UIComponent::set_enabled(bool value) {
    if (value == _enabled) return value;
    _enabled = value;
    dispatchEvent(make<Event>("enabledChanged"));
    return value;
}

// ---- Owner and system manager ----

Object* UIComponent::get_owner() {
    if (Ref<Object> o = _owner.lock()) return o.get();
    return get_parent();
}

void UIComponent::ownerChanged(Object* value) { _owner.reset(value); }

Object* UIComponent::get_systemManager() {
    if (Ref<Object> cached = _systemManager.lock()) return cached.get();
    Object* found = nullptr;
    if (dynamic_cast<ISystemManager*>(static_cast<Object*>(this))) {
        found = this;
    } else {
        for (DisplayObjectContainer* p = get_parent(); p; p = p->get_parent()) {
            if (auto* ui = dynamic_cast<IUIComponent*>(p)) {
                found = ui->get_systemManager();
                break;
            }
            if (dynamic_cast<ISystemManager*>(p)) {
                found = p;
                break;
            }
        }
    }
    if (found) _systemManager.reset(found);
    return found;
}

Object* UIComponent::set_systemManager(Object* value) {
    _systemManager.reset(value);
    int n = get_numChildren();
    for (int i = 0; i < n; ++i) {
        if (auto* ui = dynamic_cast<IUIComponent*>(getChildAt(i))) ui->set_systemManager(value);
    }
    return value;
}

// ---- Double click ----

void UIComponent::set_doubleClickEnabled(bool value) {
    InteractiveObject::set_doubleClickEnabled(value);
    for (int i = 0; i < get_numChildren(); ++i) {
        if (auto* io = dynamic_cast<InteractiveObject*>(getChildAt(i))) io->set_doubleClickEnabled(value);
    }
}

// ---- Children ----

void UIComponent::addingChild(DisplayObject* child) {
    if (auto* c = dynamic_cast<ILayoutManagerClient*>(child)) c->set_nestLevel(_nestLevel + 1);
    if (auto* io = dynamic_cast<InteractiveObject*>(child)) {
        if (get_doubleClickEnabled()) io->set_doubleClickEnabled(true);
    }
}

void UIComponent::childAdded(DisplayObject* child) {
    if (auto* ui = dynamic_cast<UIComponent*>(child)) {
        ui->initialize();
        ui->checkInvalidateFlag();
    }
}

void UIComponent::childRemoved(DisplayObject* child) {
    if (auto* c = dynamic_cast<ILayoutManagerClient*>(child)) c->set_nestLevel(0);
    if (auto* ui = dynamic_cast<IUIComponent*>(child)) ui->set_systemManager(nullptr);
}

DisplayObject* UIComponent::addChild(DisplayObject* child) { return addToDisplayList(child); }
DisplayObject* UIComponent::addChildAt(DisplayObject* child, int index) { return addToDisplayListAt(child, index); }
Ref<DisplayObject> UIComponent::removeChild(DisplayObject* child) { return removeFromDisplayList(child); }
Ref<DisplayObject> UIComponent::removeChildAt(int index) { return removeFromDisplayListAt(index); }

DisplayObject* UIComponent::addToDisplayList(DisplayObject* child) {
    addingChild(child);
    Sprite::addChild(child);
    childAdded(child);
    return child;
}

DisplayObject* UIComponent::addToDisplayListAt(DisplayObject* child, int index) {
    addingChild(child);
    Sprite::addChildAt(child, index);
    childAdded(child);
    return child;
}

Ref<DisplayObject> UIComponent::removeFromDisplayList(DisplayObject* child) {
    Ref<DisplayObject> removed = Sprite::removeChild(child);
    childRemoved(removed.get());
    return removed;
}

Ref<DisplayObject> UIComponent::removeFromDisplayListAt(int index) {
    Ref<DisplayObject> removed = Sprite::removeChildAt(index);
    childRemoved(removed.get());
    return removed;
}

// ---- Life cycle ----

bool UIComponent::set_initialized(bool value) {
    if (value == _initialized) return value;
    _initialized = value;
    if (value) dispatchEvent(make<UIEvent>(UIEvent::CREATION_COMPLETE));
    return value;
}

int UIComponent::set_nestLevel(int level) {
    if (level == _nestLevel) return level;
    _nestLevel = level;
    if (level == 0) addEventListener(Event::ADDED_TO_STAGE, selfListener(this, &UIComponent::checkInvalidateFlag));
    else removeEventListener(Event::ADDED_TO_STAGE, selfListener(this, &UIComponent::checkInvalidateFlag));
    for (int i = get_numChildren() - 1; i >= 0; --i) {
        if (auto* c = dynamic_cast<ILayoutManagerClient*>(getChildAt(i))) c->set_nestLevel(_nestLevel + 1);
    }
    return level;
}

void UIComponent::initialize() {
    if (initializeCalled) return;
    // Until the framework has a stage, the first arrival on one still initialises it.
    if (KivGlobals::get_stage())
        removeEventListener(Event::ADDED_TO_STAGE, selfListener(this, &UIComponent::pri_onAddedToStage));
    initializeCalled = true;
    dispatchEvent(make<UIEvent>(UIEvent::INITIALIZE));
    createChildren();
    childrenCreated();
}

void UIComponent::childrenCreated() {
    invalidateProperties();
    invalidateSize();
    invalidateDisplayList();
}

void UIComponent::pri_onAddedToStage(Event*) {
    KeepAlive keep(this);
    removeEventListener(Event::ADDED_TO_STAGE, selfListener(this, &UIComponent::pri_onAddedToStage));
    initialize();
    KivGlobals::initlize(get_stage());
    if (_nestLevel > 0) checkInvalidateFlag();
}

void UIComponent::checkInvalidateFlag(Event*) {
    LayoutManager* lm = layoutManager();
    if (!lm) return;
    if (invalidatePropertiesFlag) lm->invalidateProperties(this);
    if (invalidateSizeFlag) lm->invalidateSize(this);
    if (invalidateDisplayListFlag) lm->invalidateDisplayList(this);
    if (validateNowFlag) {
        lm->validateClient(this, false);
        validateNowFlag = false;
    }
}

// ---- Invalidation ----

void UIComponent::invalidateProperties() {
    if (invalidatePropertiesFlag) return;
    invalidatePropertiesFlag = true;
    if (get_parent() && layoutManager()) layoutManager()->invalidateProperties(this);
}

void UIComponent::invalidateSize() {
    if (invalidateSizeFlag) return;
    invalidateSizeFlag = true;
    if (get_parent() && layoutManager()) layoutManager()->invalidateSize(this);
}

void UIComponent::invalidateDisplayList() {
    if (invalidateDisplayListFlag) return;
    invalidateDisplayListFlag = true;
    if (get_parent() && layoutManager()) layoutManager()->invalidateDisplayList(this);
}

// ---- Validation ----

void UIComponent::validateProperties() {
    if (!invalidatePropertiesFlag) return;
    commitProperties();
    invalidatePropertiesFlag = false;
}

void UIComponent::commitProperties() {
    // Geometry changed without an event (NaN old values count as a change).
    if (oldWidth != _width || oldHeight != _height) dispatchResizeEvent();
    if (oldX != get_x() || oldY != get_y()) dispatchMoveEvent();
}

void UIComponent::validateSize(bool recursive) {
    if (recursive) {
        for (int i = 0; i < get_numChildren(); ++i) {
            if (auto* c = dynamic_cast<ILayoutManagerClient*>(getChildAt(i))) c->validateSize(true);
        }
    }
    if (invalidateSizeFlag) {
        if (measureSizes()) {
            invalidateDisplayList();
            invalidateParentSizeAndDisplayList();
        }
        invalidateSizeFlag = false;
    }
}

void UIComponent::validateDisplayList() {
    if (!invalidateDisplayListFlag) return;
    double w = layoutWidthExplicitlySet ? _width : (!std::isnan(_explicitWidth) ? _explicitWidth : _measuredWidth);
    double h = layoutHeightExplicitlySet ? _height : (!std::isnan(_explicitHeight) ? _explicitHeight : _measuredHeight);
    w = escapeNaN(w);
    h = escapeNaN(h);
    setActualSize(w, h);
    updateDisplayList(w, h);
    invalidateDisplayListFlag = false;
}

void UIComponent::validateNow(bool skipDisplayList) {
    if (!validateNowFlag && layoutManager()) {
        layoutManager()->validateClient(this, skipDisplayList);
        return;
    }
    validateNowFlag = true;
}

// ---- Measurement ----

void UIComponent::measure() {
    _measuredWidth = 0;
    _measuredHeight = 0;
}

bool UIComponent::canSkipMeasurement() { return !std::isnan(_explicitWidth) && !std::isnan(_explicitHeight); }

bool UIComponent::measureSizes() {
    if (!invalidateSizeFlag) return false;
    if (!canSkipMeasurement()) {
        measure();
        // The maximum is applied last: it wins over a larger minimum.
        if (_minWidth > _measuredWidth) _measuredWidth = _minWidth;
        if (_measuredWidth > get_maxWidth()) _measuredWidth = get_maxWidth();
        if (_minHeight > _measuredHeight) _measuredHeight = _minHeight;
        if (_measuredHeight > _maxHeight) _measuredHeight = _maxHeight;
    }
    bool changed = std::isnan(oldPreferWidth) || get_preferredWidth() != oldPreferWidth ||
                   get_preferredHeight() != oldPreferHeight;
    oldPreferWidth = get_preferredWidth();
    oldPreferHeight = get_preferredHeight();
    return changed;
}

void UIComponent::setActualSize(double w, double h) {
    bool changed = false;
    if (_width != w) {
        _width = w;
        changed = true;
    }
    if (_height != h) {
        _height = h;
        changed = true;
    }
    if (changed) {
        invalidateDisplayList();
        dispatchResizeEvent();
    }
}

// ---- Geometry setters ----

double UIComponent::get_width() { return escapeNaN(_width); }
double UIComponent::get_height() { return escapeNaN(_height); }

void UIComponent::set_width(double value) {
    if (_width == value && _explicitWidth == value) return;
    _width = _explicitWidth = value;
    invalidateProperties();
    invalidateDisplayList();
    invalidateParentSizeAndDisplayList();
    if (std::isnan(value)) invalidateSize();
}

void UIComponent::set_height(double value) {
    if (_height == value && _explicitHeight == value) return;
    _height = _explicitHeight = value;
    invalidateProperties();
    invalidateDisplayList();
    invalidateParentSizeAndDisplayList();
    if (std::isnan(value)) invalidateSize();
}

void UIComponent::set_x(double value) {
    if (get_x() == value) return;
    DisplayObject::set_x(value);
    invalidateProperties();
    if (_includeInLayout) {
        if (auto* p = dynamic_cast<UIComponent*>(get_parent())) p->childXYChanged();
    }
}

void UIComponent::set_y(double value) {
    if (get_y() == value) return;
    DisplayObject::set_y(value);
    invalidateProperties();
    if (_includeInLayout) {
        if (auto* p = dynamic_cast<UIComponent*>(get_parent())) p->childXYChanged();
    }
}

void UIComponent::set_scaleX(double value) {
    if (get_scaleX() == value) return;
    DisplayObject::set_scaleX(value);
    invalidateParentSizeAndDisplayList();
}

void UIComponent::set_scaleY(double value) {
    if (get_scaleY() == value) return;
    DisplayObject::set_scaleY(value);
    invalidateParentSizeAndDisplayList();
}

double UIComponent::setLimit(double& field, double value) {
    if (field != value) {
        field = value;
        invalidateSize();
    }
    return value;
}

double UIComponent::set_maxWidth(double value) { return setLimit(_maxWidth, value); }
double UIComponent::set_minWidth(double value) { return setLimit(_minWidth, value); }
double UIComponent::set_minHeight(double value) { return setLimit(_minHeight, value); }
double UIComponent::set_maxHeight(double value) { return setLimit(_maxHeight, value); }

double UIComponent::setConstraint(double& field, double value) {
    if (field != value) {
        field = value;
        invalidateParentSizeAndDisplayList();
    }
    return value;
}

double UIComponent::set_left(double value) { return setConstraint(_left, value); }
double UIComponent::set_right(double value) { return setConstraint(_right, value); }
double UIComponent::set_top(double value) { return setConstraint(_top, value); }
double UIComponent::set_bottom(double value) { return setConstraint(_bottom, value); }
double UIComponent::set_horizontalCenter(double value) { return setConstraint(_horizontalCenter, value); }
double UIComponent::set_verticalCenter(double value) { return setConstraint(_verticalCenter, value); }
double UIComponent::set_percentWidth(double value) { return setConstraint(_percentWidth, value); }
double UIComponent::set_percentHeight(double value) { return setConstraint(_percentHeight, value); }

bool UIComponent::set_includeInLayout(bool value) {
    if (_includeInLayout == value) return value;
    // The parent hears of both joining and leaving the layout.
    _includeInLayout = true;
    invalidateParentSizeAndDisplayList();
    _includeInLayout = value;
    return value;
}

// ---- Preferred and layout-bounds geometry ----

double UIComponent::get_preferredWidth() {
    double w = !std::isnan(_explicitWidth) ? _explicitWidth : _measuredWidth;
    if (std::isnan(w)) return 0;
    return w * std::fabs(get_scaleX());
}

double UIComponent::get_preferredHeight() {
    double h = !std::isnan(_explicitHeight) ? _explicitHeight : _measuredHeight;
    if (std::isnan(h)) return 0;
    return h * std::fabs(get_scaleY());
}

double UIComponent::get_preferredX() { return get_scaleX() >= 0 ? get_x() : get_x() - get_preferredWidth(); }
double UIComponent::get_preferredY() { return get_scaleY() >= 0 ? get_y() : get_y() - get_preferredHeight(); }

double UIComponent::get_layoutBoundsWidth() {
    double w = layoutWidthExplicitlySet ? _width : (!std::isnan(_explicitWidth) ? _explicitWidth : _measuredWidth);
    return escapeNaN(w * std::fabs(get_scaleX()));
}

double UIComponent::get_layoutBoundsHeight() {
    double h = layoutHeightExplicitlySet ? _height : (!std::isnan(_explicitHeight) ? _explicitHeight : _measuredHeight);
    return escapeNaN(h * std::fabs(get_scaleY()));
}

double UIComponent::get_layoutBoundsX() { return get_scaleX() >= 0 ? get_x() : get_x() - get_layoutBoundsWidth(); }
double UIComponent::get_layoutBoundsY() { return get_scaleY() >= 0 ? get_y() : get_y() - get_layoutBoundsHeight(); }

void UIComponent::setLayoutBoundsSize(double layoutWidth, double layoutHeight) {
    if (std::isnan(layoutWidth)) {
        layoutWidthExplicitlySet = false;
        layoutWidth = get_preferredWidth();
    } else {
        layoutWidthExplicitlySet = true;
    }
    if (std::isnan(layoutHeight)) {
        layoutHeightExplicitlySet = false;
        layoutHeight = get_preferredHeight();
    } else {
        layoutHeightExplicitlySet = true;
    }
    setActualSize(layoutWidth / get_scaleX(), layoutHeight / get_scaleY());
}

void UIComponent::setLayoutBoundsPosition(double x, double y) {
    // A mirrored component's origin is on its far edge.
    if (get_scaleX() < 0) x += get_layoutBoundsWidth();
    if (get_scaleY() < 0) y += get_layoutBoundsHeight();
    bool changed = false;
    if (get_x() != x) {
        DisplayObject::set_x(x);
        changed = true;
    }
    if (get_y() != y) {
        DisplayObject::set_y(y);
        changed = true;
    }
    if (changed) dispatchMoveEvent();
}

void UIComponent::invalidateParentSizeAndDisplayList() {
    if (!_includeInLayout) return;
    if (auto* p = dynamic_cast<IInvalidating*>(get_parent())) {
        p->invalidateSize();
        p->invalidateDisplayList();
    }
}

void UIComponent::dispatchMoveEvent() {
    if (hasEventListener(MoveEvent::MOVE)) dispatchEvent(make<MoveEvent>(MoveEvent::MOVE, oldX, oldY, false, false));
    oldX = get_x();
    oldY = get_y();
}

void UIComponent::dispatchResizeEvent() {
    if (hasEventListener(ResizeEvent::RESIZE))
        dispatchEvent(make<ResizeEvent>(ResizeEvent::RESIZE, oldWidth, oldHeight, false, false));
    oldWidth = _width;
    oldHeight = _height;
}

// ---- Focus, property change ----

void UIComponent::setFocus() {
    if (Stage* stage = KivGlobals::get_stage()) stage->set_focus(this);
}

void UIComponent::dispatchPropertyChangeEvent(const String& prop, const Dynamic& oldValue, const Dynamic& newValue) {
    if (!hasEventListener(PropertyChangeEvent::PROPERTY_CHANGE)) return;
    dispatchEvent(PropertyChangeEvent::createUpdateEvent(Ref<Object>(this), Dynamic(prop), oldValue, newValue));
}

RT_REGISTER_CLASS(UIComponent, "org.zavevuzo.kivUI.core.UIComponent", Sprite) {
    b.implements(IUIComponent::staticClass());
    b.implements(ILayoutManagerClient::staticClass());
    b.implements(IInvalidating::staticClass());
    b.implements(IToolTipManagerClient::staticClass());
    using C = UIComponent;
    // Fields, each with the property or operations that belong to it.
    b.field("_id", &C::_id);
    b.property("id", &C::get_id, &C::set_id);
    b.field("_p_toolTip", &C::_p_toolTip);
    b.property("toolTip", &C::get_toolTip, &C::set_toolTip);
    b.field("_p_toolTipClass", &C::_p_toolTipClass);
    b.property("toolTipClass", &C::get_toolTipClass, &C::set_toolTipClass);
    b.field("_toolTipOffset", &C::_toolTipOffset);
    b.property("toolTipOffset", &C::get_toolTipOffset, &C::set_toolTipOffset);
    b.field("_toolTipPosition", &C::_toolTipPosition);
    b.property("toolTipPosition", &C::get_toolTipPosition, &C::set_toolTipPosition);
    b.field("_isPopUp", &C::_isPopUp);
    b.property("isPopUp", &C::get_isPopUp, &C::set_isPopUp);
    b.property("_owner", &C::get__owner, &C::set__owner);
    b.readOnly("owner", &C::get_owner);
    b.method("ownerChanged", &C::ownerChanged);
    b.property("_systemManager", &C::get__systemManager, &C::set__systemManager);
    b.property("systemManager", &C::get_systemManager, &C::set_systemManager);
    b.field("_updateCompletePendingFlag", &C::_updateCompletePendingFlag);
    b.property("updateCompletePendingFlag", &C::get_updateCompletePendingFlag, &C::set_updateCompletePendingFlag);
    b.field("_initialized", &C::_initialized);
    b.property("initialized", &C::get_initialized, &C::set_initialized);
    b.field("initializeCalled", &C::initializeCalled);
    b.field("_nestLevel", &C::_nestLevel);
    b.property("nestLevel", &C::get_nestLevel, &C::set_nestLevel);
    b.field("_enabled", &C::_enabled);
    b.property("enabled", &C::get_enabled, &C::set_enabled);
    b.field("oldWidth", &C::oldWidth);
    b.field("_explicitWidth", &C::_explicitWidth);
    b.readOnly("explicitWidth", &C::get_explicitWidth);
    b.field("_width", &C::_width);
    b.property("width", &C::get_width, &C::set_width);
    b.field("oldHeight", &C::oldHeight);
    b.field("_explicitHeight", &C::_explicitHeight);
    b.readOnly("explicitHeight", &C::get_explicitHeight);
    b.field("_height", &C::_height);
    b.property("height", &C::get_height, &C::set_height);
    b.field("_minWidth", &C::_minWidth);
    b.property("minWidth", &C::get_minWidth, &C::set_minWidth);
    b.field("_maxWidth", &C::_maxWidth);
    b.property("maxWidth", &C::get_maxWidth, &C::set_maxWidth);
    b.field("_minHeight", &C::_minHeight);
    b.property("minHeight", &C::get_minHeight, &C::set_minHeight);
    b.field("_maxHeight", &C::_maxHeight);
    b.property("maxHeight", &C::get_maxHeight, &C::set_maxHeight);
    b.field("_measuredWidth", &C::_measuredWidth);
    b.property("measuredWidth", &C::get_measuredWidth, &C::set_measuredWidth);
    b.field("_measuredHeight", &C::_measuredHeight);
    b.property("measuredHeight", &C::get_measuredHeight, &C::set_measuredHeight);
    b.field("oldX", &C::oldX);
    b.field("oldY", &C::oldY);
    b.property("x", &C::get_x, &C::set_x);
    b.property("y", &C::get_y, &C::set_y);
    b.property("scaleX", &C::get_scaleX, &C::set_scaleX);
    b.property("scaleY", &C::get_scaleY, &C::set_scaleY);
    b.field("invalidatePropertiesFlag", &C::invalidatePropertiesFlag);
    b.field("invalidateSizeFlag", &C::invalidateSizeFlag);
    b.field("oldPreferWidth", &C::oldPreferWidth);
    b.field("oldPreferHeight", &C::oldPreferHeight);
    b.field("invalidateDisplayListFlag", &C::invalidateDisplayListFlag);
    b.field("validateNowFlag", &C::validateNowFlag);
    b.field("_includeInLayout", &C::_includeInLayout);
    b.property("includeInLayout", &C::get_includeInLayout, &C::set_includeInLayout);
    b.field("_left", &C::_left);
    b.property("left", &C::get_left, &C::set_left);
    b.field("_right", &C::_right);
    b.property("right", &C::get_right, &C::set_right);
    b.field("_top", &C::_top);
    b.property("top", &C::get_top, &C::set_top);
    b.field("_bottom", &C::_bottom);
    b.property("bottom", &C::get_bottom, &C::set_bottom);
    b.field("_horizontalCenter", &C::_horizontalCenter);
    b.property("horizontalCenter", &C::get_horizontalCenter, &C::set_horizontalCenter);
    b.field("_verticalCenter", &C::_verticalCenter);
    b.property("verticalCenter", &C::get_verticalCenter, &C::set_verticalCenter);
    b.field("_percentWidth", &C::_percentWidth);
    b.property("percentWidth", &C::get_percentWidth, &C::set_percentWidth);
    b.field("_percentHeight", &C::_percentHeight);
    b.property("percentHeight", &C::get_percentHeight, &C::set_percentHeight);
    b.field("layoutWidthExplicitlySet", &C::layoutWidthExplicitlySet);
    b.field("layoutHeightExplicitlySet", &C::layoutHeightExplicitlySet);
    b.field("_focusEnabled", &C::_focusEnabled);
    b.property("focusEnabled", &C::get_focusEnabled, &C::set_focusEnabled);
    b.field("tooltipManager", &C::tooltipManager);
    b.property("doubleClickEnabled", &C::get_doubleClickEnabled, &C::set_doubleClickEnabled);
    b.readOnly("preferredWidth", &C::get_preferredWidth);
    b.readOnly("preferredHeight", &C::get_preferredHeight);
    b.readOnly("preferredX", &C::get_preferredX);
    b.readOnly("preferredY", &C::get_preferredY);
    b.readOnly("layoutBoundsX", &C::get_layoutBoundsX);
    b.readOnly("layoutBoundsY", &C::get_layoutBoundsY);
    b.readOnly("layoutBoundsWidth", &C::get_layoutBoundsWidth);
    b.readOnly("layoutBoundsHeight", &C::get_layoutBoundsHeight);

    // Accessors as operations.
    b.method("get_height", &C::get_height);
    b.method("set_height", &C::set_height);
    b.method("set_scaleX", &C::set_scaleX);
    b.method("set_scaleY", &C::set_scaleY);
    b.method("get_width", &C::get_width);
    b.method("set_width", &C::set_width);
    b.method("set_x", &C::set_x);
    b.method("set_y", &C::set_y);
    b.method("get_doubleClickEnabled", &C::get_doubleClickEnabled);
    b.method("set_doubleClickEnabled", &C::set_doubleClickEnabled);
    b.method("addChild", &C::addChild);
    b.method("addChildAt", &C::addChildAt);
    b.method("removeChild", &C::removeChild);
    b.method("removeChildAt", &C::removeChildAt);
    b.method("get_toolTip", &C::get_toolTip);
    b.method("set_toolTip", &C::set_toolTip);
    b.method("get_toolTipClass", &C::get_toolTipClass);
    b.method("set_toolTipClass", &C::set_toolTipClass);
    b.method("set_isPopUp", &C::set_isPopUp);
    b.method("createChildren", &C::createChildren);
    b.method("childrenCreated", &C::childrenCreated);
    b.method("get_enabled", &C::get_enabled);
    b.method("set_enabled", &C::set_enabled);
    b.method("get_maxWidth", &C::get_maxWidth);
    b.method("set_maxWidth", &C::set_maxWidth);
    b.method("setActualSize", &C::setActualSize);
    b.method("invalidateSize", &C::invalidateSize);
    b.method("invalidateDisplayList", &C::invalidateDisplayList);
    b.method("updateDisplayList", &C::updateDisplayList);
    b.method("commitProperties", &C::commitProperties);
    b.method("measure", &C::measure);
    b.method("childXYChanged", &C::childXYChanged);
    b.method("setLayoutBoundsSize", &C::setLayoutBoundsSize);
    b.method("setLayoutBoundsPosition", &C::setLayoutBoundsPosition);
    b.method("setFocus", &C::setFocus);
    b.method("invalidateProperties", &C::invalidateProperties);
    b.method("validateProperties", &C::validateProperties);
    b.method("validateSize", &C::validateSize, {Dynamic(false)});
    b.method("validateDisplayList", &C::validateDisplayList);
    b.method("validateNow", &C::validateNow, {Dynamic(false)});
    b.method("measureSizes", &C::measureSizes);
    b.method("canSkipMeasurement", &C::canSkipMeasurement);
    b.method("checkInvalidateFlag", &C::checkInvalidateFlag, {Dynamic()});
    b.method("pri_onAddedToStage", &C::pri_onAddedToStage);
    b.method("initialize", &C::initialize);
    b.method("set_nestLevel", &C::set_nestLevel);
    b.method("get_nestLevel", &C::get_nestLevel);
    b.method("set_initialized", &C::set_initialized);
    b.method("get_initialized", &C::get_initialized);
    b.method("get_updateCompletePendingFlag", &C::get_updateCompletePendingFlag);
    b.method("set_updateCompletePendingFlag", &C::set_updateCompletePendingFlag);
    b.method("invalidateParentSizeAndDisplayList", &C::invalidateParentSizeAndDisplayList);
    b.method("dispatchMoveEvent", &C::dispatchMoveEvent);
    b.method("dispatchResizeEvent", &C::dispatchResizeEvent);
    b.method("addToDisplayList", &C::addToDisplayList);
    b.method("addToDisplayListAt", &C::addToDisplayListAt);
    b.method("removeFromDisplayList", &C::removeFromDisplayList);
    b.method("removeFromDisplayListAt", &C::removeFromDisplayListAt);
    b.method("dispatchPropertyChangeEvent", &C::dispatchPropertyChangeEvent);
    b.staticMethod("escapeNaN", &C::escapeNaN);
}
