/*
 * Runs a component through creation, invalidation, measurement and drawing. Setters store a value
 * and raise a dirty flag; the validate methods later do the work and lower the flag, with the
 * layout manager queueing components in between. Flags raised before there is a parent or a layout
 * manager wait until checkInvalidateFlag queues them. Adding and removing children ends in
 * addToDisplayListAt and removeFromDisplayListAt, which keep nest level, initialisation and system
 * manager in step with the tree. NaN in an explicit size means "not set", and the old sizes and
 * positions record what the last resize and move events covered.
 */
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
    // A call without arguments hands the method a null event, so a handler bound this way must not
    // read its event unchecked.
    BoundMethod::Invoker inv = [m](Object* o, const DynArgs& a) {
        (static_cast<UIComponent*>(o)->*m)(a.empty() ? nullptr : a[0].as<Event>());
        return Dynamic();
    };
    // Each call makes a new object, and removal also passes a fresh one, so a listener has to be
    // recognised by component and method key, not by identity.
    return make<BoundMethod>(self, methodKey(m), std::move(inv), true);
}
// Can be null early on, so callers test it and otherwise just leave their flag raised.
LayoutManager* layoutManager() { return KivGlobals::layoutManager.get(); }
}  // namespace

UIComponent::UIComponent() {
    set_focusRect(Dynamic(false));
    // The order matters: the first listener initialises the component, which raises the flags that
    // the second one then queues. set_nestLevel takes the second away while the component is
    // nested.
    addEventListener(Event::ADDED_TO_STAGE, selfListener(this, &UIComponent::pri_onAddedToStage));
    addEventListener(Event::ADDED_TO_STAGE, selfListener(this, &UIComponent::checkInvalidateFlag));
}

// ---- The kit's event-dispatcher interface ----

// ---- Tool tip, pop-up, enabled ----

Dynamic UIComponent::set_toolTip(const Dynamic& value) {
    if (Dynamic::strictEquals(value, _p_toolTip)) return value;
    // Taken before the field is overwritten, because the tool tip manager needs both the old and
    // the new value.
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

bool UIComponent::set_enabled(bool value) {
    // assign answers false when the value is unchanged, so the event goes out only for a real
    // change.
    if (!assign(_enabled, value)) return value;
    dispatchEvent(make<Event>("enabledChanged"));
    return value;
}

// ---- Owner and system manager ----

Ref<Object> UIComponent::get_owner() {
    // An owner set through ownerChanged wins. It is held weakly, so once it is gone the parent
    // answers instead.
    if (Ref<Object> o = _owner.lock()) return o;
    return Ref<Object>(get_parent());
}

void UIComponent::ownerChanged(Object* value) { _owner.reset(value); }

Ref<Object> UIComponent::get_systemManager() {
    // The cache is weak and filled only by a successful search, so a component asked too early
    // simply searches again next time.
    if (Ref<Object> cached = _systemManager.lock()) return cached;
    Ref<Object> found;
    if (dynamic_cast<ISystemManager*>(static_cast<Object*>(this))) {
        found = this;
    } else {
        for (DisplayObjectContainer* p = get_parent(); p; p = p->get_parent()) {
            // The nearest IUIComponent settles the search even when it answers null, since it has
            // already looked further up itself. Each UIComponent on the way caches the result.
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
    if (found) _systemManager.reset(found.get());
    return found;
}

Object* UIComponent::set_systemManager(Object* value) {
    _systemManager.reset(value);
    int n = get_numChildren();
    for (int i = 0; i < n; ++i) {
        // The value goes down the whole branch, and null clears the caches there. A child that is
        // not an IUIComponent is passed over together with its contents.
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
    // Done before the insertion, so that a child reaching the stage during it already knows its
    // depth. Under a component at level 3 the child gets 4 and its own children 5.
    if (auto* c = dynamic_cast<ILayoutManagerClient*>(child)) c->set_nestLevel(_nestLevel + 1);
    if (auto* io = dynamic_cast<InteractiveObject*>(child)) {
        // Only true is handed on here: a child with double clicks enabled keeps them under a
        // parent without. The setter, in contrast, overwrites the children with either value.
        if (get_doubleClickEnabled()) io->set_doubleClickEnabled(true);
    }
}

void UIComponent::childAdded(DisplayObject* child) {
    if (auto* ui = dynamic_cast<UIComponent*>(child)) {
        // Initialising comes first because it raises the flags. They were raised, perhaps long
        // ago, without a parent, and a raised flag makes later invalidate calls return early, so
        // without checkInvalidateFlag the child might never be queued.
        ui->initialize();
        ui->checkInvalidateFlag();
    }
}

void UIComponent::childRemoved(DisplayObject* child) {
    // Level 0 also brings back the stage listener, so the child can queue its own flags if it is
    // later put straight on the stage.
    if (auto* c = dynamic_cast<ILayoutManagerClient*>(child)) c->set_nestLevel(0);
    if (auto* ui = dynamic_cast<IUIComponent*>(child)) ui->set_systemManager(nullptr);
}

DisplayObject* UIComponent::addChild(DisplayObject* child) { return addToDisplayList(child); }
DisplayObject* UIComponent::addChildAt(DisplayObject* child, int index) { return addToDisplayListAt(child, index); }
Ref<DisplayObject> UIComponent::removeChild(DisplayObject* child) { return removeFromDisplayList(child); }
Ref<DisplayObject> UIComponent::removeChildAt(int index) { return removeFromDisplayListAt(index); }

// Through the kit's own addChildAt: its addChild would reach a subclass's refusal.
DisplayObject* UIComponent::addToDisplayList(DisplayObject* child) {
    if (!child) throwFault(Fault::NullObjectReference);
    int n = get_numChildren();
    // A child already in this container moves to the end, and taking it out leaves n - 1 others.
    // With three children it goes to index 2, while a newcomer goes to 3.
    return addToDisplayListAt(child, child->get_parent() == this ? n - 1 : n);
}

DisplayObject* UIComponent::addToDisplayListAt(DisplayObject* child, int index) {
    addingChild(child);
    Sprite::addChildAt(child, index);
    childAdded(child);
    return child;
}

Ref<DisplayObject> UIComponent::removeFromDisplayList(DisplayObject* child) {
    return removeFromDisplayListAt(getChildIndex(child));
}

Ref<DisplayObject> UIComponent::removeFromDisplayListAt(int index) {
    // The reference keeps the child alive through childRemoved, even if the display list held the
    // last one.
    Ref<DisplayObject> removed = Sprite::removeChildAt(index);
    childRemoved(removed.get());
    return removed;
}

// ---- Life cycle ----

bool UIComponent::set_initialized(bool value) {
    if (!assign(_initialized, value)) return value;
    // Goes out on each change from false to true; going back to false is silent.
    if (value) dispatchEvent(make<UIEvent>(UIEvent::CREATION_COMPLETE));
    return value;
}

int UIComponent::set_nestLevel(int level) {
    if (!assign(_nestLevel, level)) return level;
    // A component at level 0 must queue its pending flags itself when it reaches the stage. A
    // nested one is served by childAdded or pri_onAddedToStage.
    if (level == 0) addEventListener(Event::ADDED_TO_STAGE, selfListener(this, &UIComponent::checkInvalidateFlag));
    else removeEventListener(Event::ADDED_TO_STAGE, selfListener(this, &UIComponent::checkInvalidateFlag));
    for (int i = get_numChildren() - 1; i >= 0; --i) {
        // Children follow even when this component drops to 0: they then get 1, since they still
        // have a parent.
        if (auto* c = dynamic_cast<ILayoutManagerClient*>(getChildAt(i))) c->set_nestLevel(_nestLevel + 1);
    }
    return level;
}

void UIComponent::initialize() {
    if (initializeCalled) return;
    // Until the framework has a stage, the first arrival on one still initialises it.
    if (KivGlobals::get_stage())
        removeEventListener(Event::ADDED_TO_STAGE, selfListener(this, &UIComponent::pri_onAddedToStage));
    // Set before the event and createChildren, so that a listener or a new child that leads back
    // here finds the work already begun. INITIALIZE therefore goes out before createChildren has
    // run.
    initializeCalled = true;
    dispatchEvent(make<UIEvent>(UIEvent::INITIALIZE));
    createChildren();
    childrenCreated();
}

void UIComponent::childrenCreated() {
    // Marks all three phases as due, so the first validation commits, measures and draws.
    invalidateProperties();
    invalidateSize();
    invalidateDisplayList();
}

void UIComponent::pri_onAddedToStage(Event*) {
    // Listeners run from here could let go of the last reference to the component; this holds it
    // until the handler ends.
    KeepAlive keep(this);
    // Needed here too, because initialize leaves the listener in place while the framework has no
    // stage. In that case initialize has often run already and the call below returns at once.
    removeEventListener(Event::ADDED_TO_STAGE, selfListener(this, &UIComponent::pri_onAddedToStage));
    initialize();
    KivGlobals::initlize(get_stage());
    // A nested component has lost its own checkInvalidateFlag listener, and its earlier requests
    // may have come before there was a layout manager. At level 0 that listener does this.
    if (_nestLevel > 0) checkInvalidateFlag();
}

void UIComponent::checkInvalidateFlag(Event*) {
    LayoutManager* lm = layoutManager();
    if (!lm) return;
    if (invalidatePropertiesFlag) lm->invalidateProperties(this);
    if (invalidateSizeFlag) lm->invalidateSize(this);
    if (invalidateDisplayListFlag) lm->invalidateDisplayList(this);
    // Makes up for a validateNow that came without a layout manager. The flag stays up during the
    // validation, so a nested validateNow does not start another one.
    if (validateNowFlag) {
        lm->validateClient(this, false);
        validateNowFlag = false;
    }
}

// ---- Invalidation ----

void UIComponent::invalidate(unsigned what) {
    if (what & Invalidate::Properties) invalidateProperties();
    if (what & Invalidate::Size) invalidateSize();
    if (what & Invalidate::DisplayList) invalidateDisplayList();
    if (what & Invalidate::ParentLayout) invalidateParentSizeAndDisplayList();
}

void UIComponent::invalidateProperties() {
    // The flag means "already asked", so repeated calls cost nothing. It is raised even without a
    // parent or layout manager, and checkInvalidateFlag queues it later; the size and display list
    // versions work the same way.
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
    // Lowered only after the commit, so an invalidateProperties made from within commitProperties
    // has no effect.
    invalidatePropertiesFlag = false;
}

void UIComponent::commitProperties() {
    // Geometry changed without an event (NaN old values count as a change).
    if (oldWidth != _width || oldHeight != _height) dispatchResizeEvent();
    if (oldX != get_x() || oldY != get_y()) dispatchMoveEvent();
}

void UIComponent::validateSize(bool recursive) {
    if (recursive) {
        // Children go first, so that a container's measure can build on their finished sizes.
        for (int i = 0; i < get_numChildren(); ++i) {
            if (auto* c = dynamic_cast<ILayoutManagerClient*>(getChildAt(i))) c->validateSize(true);
        }
    }
    if (invalidateSizeFlag) {
        if (measureSizes()) {
            // A new preferred size affects both this component's own drawing and the parent's
            // layout; an unchanged one stops the work here.
            invalidateDisplayList();
            invalidateParentSizeAndDisplayList();
        }
        // Must come after measureSizes, which returns false at once when the flag is down.
        invalidateSizeFlag = false;
    }
}

void UIComponent::validateDisplayList() {
    if (!invalidateDisplayListFlag) return;
    // A size given by the parent's layout wins, then the explicit one, then the measured one. With
    // 200 from the layout, 100 explicit and 80 measured the result is 200; without the layout it
    // is 100, and with neither it is 80.
    double w = layoutWidthExplicitlySet ? _width : (!std::isnan(_explicitWidth) ? _explicitWidth : _measuredWidth);
    double h = layoutHeightExplicitlySet ? _height : (!std::isnan(_explicitHeight) ? _explicitHeight : _measuredHeight);
    w = escapeNaN(w);
    h = escapeNaN(h);
    // Its invalidateDisplayList has no effect here because the flag is still up, so a size change
    // does not queue a second drawing pass.
    setActualSize(w, h);
    updateDisplayList(w, h);
    invalidateDisplayListFlag = false;
}

void UIComponent::validateNow(bool skipDisplayList) {
    // Without a layout manager the wish is only noted in the flag, for checkInvalidateFlag to
    // carry out once there is one.
    if (!validateNowFlag && layoutManager()) {
        layoutManager()->validateClient(this, skipDisplayList);
        return;
    }
    validateNowFlag = true;
}

// ---- Measurement ----

void UIComponent::measure() {
    // Starting from zero, a component without content of its own ends up at its minimum size:
    // measureSizes lifts 0 to a minimum of 50, provided the maximum allows it.
    _measuredWidth = 0;
    _measuredHeight = 0;
}

// Both sizes must be explicit. With only one set, measure still has to find the other.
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
    // NaN marks the first measurement, which counts as a change. After that the preferred sizes
    // are compared, not the measured ones: with an explicit width of 100, a measured width going
    // from 80 to 90 changes nothing.
    bool changed = std::isnan(oldPreferWidth) || get_preferredWidth() != oldPreferWidth ||
                   get_preferredHeight() != oldPreferHeight;
    oldPreferWidth = get_preferredWidth();
    oldPreferHeight = get_preferredHeight();
    return changed;
}

void UIComponent::setActualSize(double w, double h) {
    bool changed = false;
    // Only the actual size is written, never the explicit one, so a layout can stretch a component
    // without losing the size its user asked for.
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
        // Also brings the old size up to date, so commitProperties does not report the same change
        // again.
        dispatchResizeEvent();
    }
}

// ---- Geometry setters ----

double UIComponent::get_width() { return escapeNaN(_width); }
double UIComponent::get_height() { return escapeNaN(_height); }

void UIComponent::set_width(double value) {
    // Both must match: if a layout has stretched the component to 200, setting 200 still has to
    // make it explicit. NaN equals nothing, so setting NaN goes through each time.
    if (_width == value && _explicitWidth == value) return;
    _width = _explicitWidth = value;
    // The resize event is left to commitProperties, so several changes before the next pass give
    // one event.
    invalidateProperties();
    invalidateDisplayList();
    invalidateParentSizeAndDisplayList();
    // Without an explicit width the measured one counts again, and it may be out of date or never
    // taken.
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
    // The move event waits for commitProperties, which compares with the old position. The parent
    // is told at once, but only through childXYChanged, as the child's size is the same.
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
    // Scaling leaves the component's own measured size alone but changes the preferred size its
    // parent sees, so only the parent is invalidated.
    invalidateParentSizeAndDisplayList();
}

void UIComponent::set_scaleY(double value) {
    if (get_scaleY() == value) return;
    DisplayObject::set_scaleY(value);
    invalidateParentSizeAndDisplayList();
}

bool UIComponent::set_includeInLayout(bool value) {
    if (_includeInLayout == value) return value;
    // Raised for the call below, which does nothing for a component outside the layout. The parent
    // has to lay out again both when a child joins and when it leaves.
    _includeInLayout = true;
    invalidateParentSizeAndDisplayList();
    _includeInLayout = value;
    return value;
}

// ---- Preferred and layout-bounds geometry ----

double UIComponent::get_preferredWidth() {
    // Leaves out any size the layout has given, so a layout can ask what the component wants. The
    // scale counts without its sign: 100 at scale -2 gives 200.
    double w = !std::isnan(_explicitWidth) ? _explicitWidth : _measuredWidth;
    if (std::isnan(w)) return 0;
    return w * std::fabs(get_scaleX());
}

double UIComponent::get_preferredHeight() {
    double h = !std::isnan(_explicitHeight) ? _explicitHeight : _measuredHeight;
    if (std::isnan(h)) return 0;
    return h * std::fabs(get_scaleY());
}

// A mirrored component extends to the left of its origin: with x at 300 and a preferred width of
// 200, its left edge is at 100.
double UIComponent::get_preferredX() { return get_scaleX() >= 0 ? get_x() : get_x() - get_preferredWidth(); }
double UIComponent::get_preferredY() { return get_scaleY() >= 0 ? get_y() : get_y() - get_preferredHeight(); }

double UIComponent::get_layoutBoundsWidth() {
    // Unlike the preferred width, this puts a size given by the layout first, so it tells the
    // space really taken up.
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
    // NaN hands the choice back to the component: the layout's claim is dropped, and later passes
    // use the explicit or measured size again.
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

// For a mirrored component the size must be set first, since the shift uses the current bounds: at
// scale -1 and width 100, a left edge of 20 puts the origin at 120.
void UIComponent::setLayoutBoundsPosition(double x, double y) {
    // A mirrored component's origin is on its far edge.
    if (get_scaleX() < 0) x += get_layoutBoundsWidth();
    if (get_scaleY() < 0) y += get_layoutBoundsHeight();
    bool changed = false;
    if (get_x() != x) {
        // Goes past this class's own setter, which would call childXYChanged on the parent that
        // may be placing this child right now. The move event is sent directly instead.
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
    // A component outside the layout has no influence on its parent's size or arrangement, so the
    // parent is left alone.
    if (!_includeInLayout) return;
    if (auto* p = dynamic_cast<IInvalidating*>(get_parent())) {
        p->invalidateSize();
        p->invalidateDisplayList();
    }
}

void UIComponent::dispatchMoveEvent() {
    // The event carries the position before the move, so the old values are updated only
    // afterwards. They are updated without a listener too, or commitProperties would see the same
    // move again.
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
    // Without a stage the request is dropped, not remembered.
    if (Stage* stage = KivGlobals::get_stage()) stage->set_focus(this);
}

void UIComponent::dispatchPropertyChangeEvent(const String& prop, const Dynamic& oldValue, const Dynamic& newValue) {
    // Spares building the event when nobody listens.
    if (!hasEventListener(PropertyChangeEvent::PROPERTY_CHANGE)) return;
    dispatchEvent(PropertyChangeEvent::createUpdateEvent(Ref<Object>(this), Dynamic(prop), oldValue, newValue));
}

// Makes the class, its interfaces and its members known to reflection by name, so renaming a
// member here changes what lookups by name find.
RT_REGISTER_CLASS(UIComponent, "org.zavevuzo.kivUI.core.UIComponent", Sprite) {
    b.implements(IUIComponent::staticClass());
    b.implements(ILayoutManagerClient::staticClass());
    b.implements(IInvalidating::staticClass());
    b.implements(IToolTipManagerClient::staticClass());
    using C = UIComponent;
    // Fields and properties in reflection order.
    RT_PROP(id);
    RT_FIELD(_p_toolTip);
    RT_ACCESSORS(toolTip);
    RT_FIELD(_p_toolTipClass);
    RT_ACCESSORS(toolTipClass);
    RT_PROP(toolTipOffset);
    RT_PROP(toolTipPosition);
    RT_PROP(isPopUp);
    RT_PROP_ONLY(_owner);
    RT_GETTER(owner);
    RT_PROP_ONLY(_systemManager);
    RT_ACCESSORS(systemManager);
    RT_PROP(updateCompletePendingFlag);
    RT_PROP(initialized);
    RT_FIELD(initializeCalled);
    RT_PROP(nestLevel);
    RT_PROP(enabled);
    RT_FIELD(oldWidth);
    RT_PROP_READONLY(explicitWidth);
    RT_FIELD(_width);
    RT_ACCESSORS(width);
    RT_FIELD(oldHeight);
    RT_PROP_READONLY(explicitHeight);
    RT_PROP(height);
    RT_PROP(minWidth);
    RT_PROP(maxWidth);
    RT_PROP(minHeight);
    RT_PROP(maxHeight);
    RT_PROP(measuredWidth);
    RT_PROP(measuredHeight);
    RT_FIELD(oldX);
    RT_FIELD(oldY);
    RT_ACCESSORS(x);
    RT_ACCESSORS(y);
    RT_ACCESSORS(scaleX);
    RT_ACCESSORS(scaleY);
    RT_FIELD(invalidatePropertiesFlag);
    RT_FIELD(invalidateSizeFlag);
    RT_FIELD(oldPreferWidth);
    RT_FIELD(oldPreferHeight);
    RT_FIELD(invalidateDisplayListFlag);
    RT_FIELD(validateNowFlag);
    RT_PROP(includeInLayout);
    RT_PROP(left);
    RT_PROP(right);
    RT_PROP(top);
    RT_PROP(bottom);
    RT_PROP(horizontalCenter);
    RT_PROP(verticalCenter);
    RT_PROP(percentWidth);
    RT_PROP(percentHeight);
    RT_FIELD(layoutWidthExplicitlySet);
    RT_FIELD(layoutHeightExplicitlySet);
    RT_PROP(focusEnabled);
    RT_FIELD(tooltipManager);
    RT_ACCESSORS(doubleClickEnabled);
    RT_GETTER(preferredWidth);
    RT_GETTER(preferredHeight);
    RT_GETTER(preferredX);
    RT_GETTER(preferredY);
    RT_GETTER(layoutBoundsX);
    RT_GETTER(layoutBoundsY);
    RT_GETTER(layoutBoundsWidth);
    RT_GETTER(layoutBoundsHeight);

    RT_METHOD(addChild);
    RT_METHOD(addChildAt);
    RT_METHOD(removeChild);
    RT_METHOD(removeChildAt);
    RT_METHOD(createChildren);
    RT_METHOD(childrenCreated);
    RT_METHOD(setActualSize);
    RT_METHOD(invalidateSize);
    RT_METHOD(invalidateDisplayList);
    RT_METHOD(updateDisplayList);
    RT_METHOD(commitProperties);
    RT_METHOD(measure);
    RT_METHOD(childXYChanged);
    RT_METHOD(setLayoutBoundsSize);
    RT_METHOD(setLayoutBoundsPosition);
    RT_METHOD(setFocus);
    RT_METHOD(invalidateProperties);
    RT_METHOD(validateProperties);
    // Reflection does not see C++ default arguments, so they are given again here and must match
    // the declaration.
    RT_METHOD(validateSize, {Dynamic(false)});
    RT_METHOD(validateDisplayList);
    RT_METHOD(validateNow, {Dynamic(false)});
    RT_METHOD(measureSizes);
    RT_METHOD(canSkipMeasurement);
    RT_METHOD(checkInvalidateFlag, {Dynamic()});
    RT_METHOD(pri_onAddedToStage);
    RT_METHOD(initialize);
    RT_METHOD(invalidateParentSizeAndDisplayList);
    RT_METHOD(dispatchMoveEvent);
    RT_METHOD(dispatchResizeEvent);
    RT_METHOD(addToDisplayList);
    RT_METHOD(addToDisplayListAt);
    RT_METHOD(removeFromDisplayList);
    RT_METHOD(removeFromDisplayListAt);
    RT_METHOD(dispatchPropertyChangeEvent);
    b.staticMethod("escapeNaN", &C::escapeNaN);
}
