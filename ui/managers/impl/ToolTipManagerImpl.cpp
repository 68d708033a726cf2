/*
 * Shows one managed tool tip at a time for the target under the mouse. Mouse events and changed
 * registrations lead to checkIfTargetChanged, which finds the nearest ancestor with a tip; when
 * that differs from the previous target, targetChanged takes the old tip down and shows the new
 * one at once or starts the show timer. A tip comes up through createTip, initializeTip,
 * positionTip and showTip, in that order, since the later steps work on the current tip the first
 * one sets. reset is the shared way down and opens the scrub period, in which the next tip skips
 * its delay. createToolTip and destroyToolTip handle tips outside this cycle.
 */
#include "ui/managers/impl/ToolTipManagerImpl.h"
#include <algorithm>
#include "kit/display/DisplayObjectContainer.h"
#include "kit/display/InteractiveObject.h"
#include "kit/events/MouseEvent.h"
#include "kit/geom/Point.h"
#include "kit/display/Stage.h"
#include "kit/events/TimerEvent.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "compat/avatar/Utils.h"
#include "ui/components/ToolTip.h"
#include "ui/core/IContainer.h"
#include "ui/core/IInvalidating.h"
#include "ui/core/IToolTip.h"
#include "ui/core/KivGlobals.h"
#include "ui/core/PopUpPosition.h"
#include "ui/core/UIComponent.h"
#include "ui/events/ToolTipEvent.h"
#include "ui/managers/ILayoutManagerClient.h"
#include "ui/managers/ISystemManager.h"
#include "ui/managers/IToolTipManagerClient.h"

namespace {
// "toolTipShow" or "toolTipHide" from a target, carrying the tip.
void announce(Object* target, const String& type, DisplayObject* tip) {
    auto* dispatcher = dynamic_cast<EventDispatcher*>(target);
    // A null target, or one that cannot dispatch events, is passed over.
    if (!dispatcher) return;
    auto event = make<ToolTipEvent>(type);
    event->toolTip = Ref<Object>(tip);
    dispatcher->dispatchEvent(event);
}

void placeAt(DisplayObject* tip, double x, double y) {
    // Components hear of their own moves; plain display objects just move.
    if (auto* element = dynamic_cast<IVisualElement*>(tip)) {
        element->set_x(x);
        element->set_y(y);
    } else {
        tip->set_x(x);
        tip->set_y(y);
    }
}
}  // namespace

ToolTipManagerImpl::ToolTipManagerImpl()
    : toolTipCacheMap(make<SharedMap>()), _p_toolTipClass(ToolTip::staticClass()) {}

// Tells registerToolTip whether a value counts as a tip at all, and so whether listeners are to be
// added or dropped.
bool ToolTipManagerImpl::isToolTip(const Dynamic& value) {
    return !value.isNull() && !Dynamic::looseEquals(value, Dynamic(""));
}

// ---- Properties ----

bool ToolTipManagerImpl::set_enabled(bool value) {
    if (!assign(_enabled, value)) return value;
    // The current target is cleared before targetChanged, which then takes the old tip down and
    // shows nothing new. previousTarget must still be set at that point, because the hide event
    // goes to it. Clearing it afterwards makes the same target count as new once tips are enabled
    // again.
    if (!value && _currentTarget.lock()) {
        KeepAlive keep(this);
        _currentTarget.reset(nullptr);
        targetChanged();
        previousTarget.reset(nullptr);
    }
    return value;
}

// An object that is not a display object leaves no current tip, though the value passed in is
// still returned. The tip that was current is not taken off its layer.
Object* ToolTipManagerImpl::set_currentToolTip(Object* value) {
    _currentToolTip = dynamic_cast<DisplayObject*>(value);
    return value;
}

IToolTip* ToolTipManagerImpl::get_currentToolTip() { return dynamic_cast<IToolTip*>(_currentToolTip.get()); }

// Just stores the target; no tip is shown or hidden until a later step looks at it.
Object* ToolTipManagerImpl::set_currentTarget(Object* value) {
    _currentTarget.reset(value);
    return value;
}

// Null when no target is set or when the target no longer exists, as the manager does not keep it
// alive.
Ref<Object> ToolTipManagerImpl::get_currentTarget() { return _currentTarget.lock(); }

// ---- Targets ----

void ToolTipManagerImpl::registerToolTip(DisplayObject* target, const Dynamic& oldToolTip,
                                         const Dynamic& newToolTip) {
    if (!target) return;
    KeepAlive keep(this);
    // The two flags pick the case. From null to "Save" the listeners are added, from "Save" to
    // "Open" just a visible tip is refreshed, and from "Open" to null the listeners go. The caller
    // must pass the value that was really registered before, or listeners would be missed or left
    // behind.
    bool had = isToolTip(oldToolTip), has = isToolTip(newToolTip);
    if (!had && has) {
        target->addEventListener(MouseEvent::MOUSE_OVER, bindMethod(this, &ToolTipManagerImpl::toolTipMouseOverHandler));
        target->addEventListener(MouseEvent::MOUSE_OUT, bindMethod(this, &ToolTipManagerImpl::toolTipMouseOutHandler));
        // A mouse already resting on the target sends no new mouse-over, so the tip is started
        // from here.
        if (mouseIsOver(target)) showImmediately(target);
    } else if (had && !has) {
        target->removeEventListener(MouseEvent::MOUSE_OVER,
                                    bindMethod(this, &ToolTipManagerImpl::toolTipMouseOverHandler));
        target->removeEventListener(MouseEvent::MOUSE_OUT,
                                    bindMethod(this, &ToolTipManagerImpl::toolTipMouseOutHandler));
        // For the same reason a tip that is up has to be ended here: with the listeners gone, no
        // mouse-out would do it.
        if (mouseIsOver(target)) hideImmediately(target);
    } else if (had && has) {
        // The shown tip takes the new content where it stands.
        if (_currentToolTip && _currentTarget.lock().get() == static_cast<Object*>(target)) {
            currentTipData = newToolTip;
            initializeTip();
        }
    }
}

bool ToolTipManagerImpl::mouseIsOver(DisplayObject* target) {
    Stage* stage = target ? target->get_stage() : nullptr;
    if (!stage) return false;
    double x = stage->get_mouseX(), y = stage->get_mouseY();
    // A pointer at exactly (0, 0) is taken as no known position, so a target in that corner does
    // not count as hovered there.
    if (x == 0 && y == 0) return false;
    // A layout client that is not initialized yet never counts as hovered.
    if (auto* client = dynamic_cast<ILayoutManagerClient*>(target); client && !client->get_initialized()) return false;
    return target->hitTestPoint(x, y, true);
}

// The flag is up just for this call, and targetChanged reads it to skip the show delay. If the
// target is already the previous one, nothing is shown again.
void ToolTipManagerImpl::showImmediately(DisplayObject* target) {
    showImmediatelyFlag = true;
    checkIfTargetChanged(target);
    showImmediatelyFlag = false;
}

// Looks for a target from null, which finds none and so ends the tip of whichever target is
// current; the argument plays no part.
void ToolTipManagerImpl::hideImmediately(DisplayObject*) { checkIfTargetChanged(nullptr); }

void ToolTipManagerImpl::toolTipMouseOverHandler(Event* event) {
    checkIfTargetChanged(event ? dynamic_cast<DisplayObject*>(event->target.get()) : nullptr);
}

void ToolTipManagerImpl::toolTipMouseOutHandler(Event* event) {
    auto* mouse = dynamic_cast<MouseEvent*>(event);
    // relatedObject is what the mouse moved onto. When that is a child of the same target, the
    // search upwards finds the target again and the tip stays. Null, as when the mouse leaves the
    // stage, ends the tip.
    checkIfTargetChanged(mouse ? mouse->relatedObject.get() : nullptr);
}

void ToolTipManagerImpl::checkIfTargetChanged(DisplayObject* displayObject) {
    if (!_enabled) return;
    // Listeners of the show and hide events may release the manager while it is still working.
    KeepAlive keep(this);
    findTarget(displayObject);
    if (_currentTarget.lock() != previousTarget.lock()) {
        targetChanged();
        // Updated last, because targetChanged sends the hide event to the old target.
        previousTarget = _currentTarget;
    }
}

// Walks up the parents to the nearest client whose tip is not null, so a child without a tip shows
// the one of its container. The target and its data are set together; if nothing is found, both
// are cleared.
void ToolTipManagerImpl::findTarget(DisplayObject* displayObject) {
    for (DisplayObject* o = displayObject; o; o = o->get_parent()) {
        auto* client = dynamic_cast<IToolTipManagerClient*>(o);
        if (client && !client->get_toolTip().isNull()) {
            _currentTarget.reset(o);
            currentTipData = client->get_toolTip();
            return;
        }
    }
    _currentTarget.reset(nullptr);
    currentTipData = Dynamic();
}

void ToolTipManagerImpl::targetChanged() {
    if (!initialized) initialize();
    // The old target hears of the hiding while its tip is still current, before reset removes it.
    if (Ref<Object> previous = previousTarget.lock(); previous && _currentToolTip)
        announce(previous.get(), ToolTipEvent::TOOL_TIP_HIDE, _currentToolTip.get());
    reset();
    if (!_currentTarget.lock() || currentTipData.isNull()) return;
    // If a tip was up, reset has just restarted the scrub timer, so moving straight from one
    // target to the next shows the new tip at once. If the old target was still waiting for its
    // tip, reset did not start that timer, and the new one normally waits the full delay.
    if (_showDelay <= 0 || showImmediatelyFlag || scrubTimer->get_running()) {
        if (createTip()) {
            initializeTip();
            positionTip();
            showTip();
        }
    } else if (std::isfinite(_showDelay)) {
        showTimer->set_delay(_showDelay);
        showTimer->start();
    }
}

// Makes the timers on first need. A repeat count of 1 makes each fire once per start. The scrub
// timer has no listener, because just whether it is running matters.
void ToolTipManagerImpl::initialize() {
    if (!showTimer) {
        showTimer = make<Timer>(0, 1);
        showTimer->addEventListener(TimerEvent::TIMER, bindMethod(this, &ToolTipManagerImpl::showTimer_timerHandler));
    }
    if (!hideTimer) {
        hideTimer = make<Timer>(0, 1);
        hideTimer->addEventListener(TimerEvent::TIMER, bindMethod(this, &ToolTipManagerImpl::hideTimer_timerHandler));
    }
    if (!scrubTimer) scrubTimer = make<Timer>(0, 1);
    initialized = true;
}

// ---- The tip ----

IContainer* ToolTipManagerImpl::get_toolTipContainer() {
    // The target's own system manager comes first and the framework's is the fallback. Null when
    // neither is available, which createTip and createToolTip treat as nowhere to show a tip.
    Ref<Object> systemManager;
    Ref<Object> target = _currentTarget.lock();
    if (auto* component = dynamic_cast<IUIComponent*>(target.get())) systemManager = component->get_systemManager();
    if (!systemManager) systemManager = KivGlobals::get_systemManager();
    auto* manager = dynamic_cast<ISystemManager*>(systemManager.get());
    return manager ? manager->get_toolTipContainer() : nullptr;
}

// Gets a tip for the current target and puts it in the tip layer; false means that nothing is to
// be shown. The target's own tip class goes before the manager's.
bool ToolTipManagerImpl::createTip() {
    Ref<Object> target = _currentTarget.lock();
    auto* client = dynamic_cast<IToolTipManagerClient*>(target.get());
    ClassInfo* tipClass = client ? client->get_toolTipClass() : nullptr;
    if (!tipClass) tipClass = _p_toolTipClass;
    // Cleared first, so that each early return leaves no current tip.
    _currentToolTip = nullptr;
    if (!client || !tipClass) return false;
    // The cache key is the class name, so targets with the same tip class share one instance and
    // initializeTip has to fill it anew each time.
    String key = Utils::getQualifiedClassName(Dynamic(tipClass)).toString();
    Ref<DisplayObject> tip = toolTipCacheMap->getValueByKey(key).asRef<DisplayObject>();
    auto* component = dynamic_cast<UIComponent*>(target.get());
    // A component shown by another manager stays that manager's; a refused tip is not
    // kept as current, so nothing later tries to take it down.
    if (component && component->tooltipManager && component->tooltipManager.get() != this) return false;
    // Checked before a tip is made, so nothing is created or cached without a layer to hold it.
    IContainer* layer = get_toolTipContainer();
    if (!layer) return false;
    if (!tip) {
        // Binding the target needs a component.
        if (!component) return false;
        Ref<Object> made = tipClass->create();
        tip = Ref<DisplayObject>(dynamic_cast<DisplayObject*>(made.get()));
        // An instance that could not be placed in a layer is dropped before it reaches the cache.
        if (!tip || !dynamic_cast<IVisualElement*>(tip.get())) return false;
        component->tooltipManager = Ref<Object>(this);
        toolTipCacheMap->set(key, Dynamic(tip));
        // The tip must not catch the mouse: lying under the pointer, it would cause a mouse-out on
        // the target and end itself.
        if (auto* interactive = dynamic_cast<InteractiveObject*>(tip.get())) interactive->set_mouseEnabled(false);
        if (auto* container = dynamic_cast<DisplayObjectContainer*>(tip.get())) container->set_mouseChildren(false);
    }
    auto* element = dynamic_cast<IVisualElement*>(tip.get());
    if (!element) return false;
    _currentToolTip = tip;
    // From here on the tip has a parent, which positionTip needs for its coordinates.
    layer->addElement(element);
    return true;
}

void ToolTipManagerImpl::initializeTip() {
    auto* tip = dynamic_cast<IToolTip*>(_currentToolTip.get());
    if (!tip) return;
    tip->set_toolTipData(currentTipData);
    // Validated now, so that positionTip measures the size for the new content.
    if (auto* invalidating = dynamic_cast<IInvalidating*>(tip)) invalidating->validateNow();
}

// Places the tip by the target's wish, then shifts it by the target's offset and keeps it inside
// the parent. Needs a tip that is already in its layer and measured; otherwise it does nothing.
void ToolTipManagerImpl::positionTip() {
    Ref<DisplayObject> tip = _currentToolTip;
    Ref<Object> targetRef = _currentTarget.lock();
    auto* target = dynamic_cast<DisplayObject*>(targetRef.get());
    auto* client = dynamic_cast<IToolTipManagerClient*>(targetRef.get());
    DisplayObjectContainer* parent = tip ? tip->get_parent() : nullptr;
    if (!target || !client || !parent) return;
    auto* element = dynamic_cast<ILayoutElement*>(tip.get());
    double w = element ? element->get_layoutBoundsWidth() : tip->get_width();
    double h = element ? element->get_layoutBoundsHeight() : tip->get_height();
    // Measured in the coordinates of the tip's parent, the same ones the tip is placed in.
    Ref<Rectangle> rect = target->getRect(parent);
    // With a target at left 50 and 100 wide and a tip 40 wide, centerX is 50 + (100 - 40) * 0.5 =
    // 80. A tip wider than the target sticks out equally on both sides.
    double centerX = rect->get_left() + (rect->width - w) * 0.5;
    double centerY = rect->get_top() + (rect->height - h) * 0.5;
    const String position = client->get_toolTipPosition();
    double x, y;
    if (position == PopUpPosition::BELOW || position == PopUpPosition::RIGHT_ALIGN) {
        x = centerX;
        y = rect->get_bottom();
    } else if (position == PopUpPosition::ABOVE) {
        x = centerX;
        y = rect->get_top() - h;
    } else if (position == PopUpPosition::LEFT) {
        x = rect->get_left() - w;
        y = centerY;
    } else if (position == PopUpPosition::RIGHT) {
        x = rect->get_right();
        y = centerY;
    } else if (position == PopUpPosition::CENTER) {
        x = centerX;
        y = centerY;
    } else if (position == PopUpPosition::TOP_LEFT) {
        x = rect->get_left();
        y = rect->get_top();
    } else if (position == PopUpPosition::RIGHT_TOP) {
        x = rect->get_left() + rect->width;
        y = rect->get_top();
    } else {
        // Any other position puts the tip at the pointer, 10 to the right and 20 below.
        x = parent->get_mouseX() + 10;
        y = parent->get_mouseY() + 20;
    }
    // Added before the limits below, so an offset cannot push the tip out of the parent.
    if (Ref<Point> offset = client->get_toolTipOffset()) {
        x += offset->x;
        y += offset->y;
    }
    double parentWidth = parent->get_width(), parentHeight = parent->get_height();
    // In a parent 300 wide, a tip 40 wide meant for x 280 moves back to 260. One wider than the
    // parent would get a negative x, which the last line raises to 0, so its left and top edges
    // stay visible.
    if (x + w > parentWidth) x = parentWidth - w;
    if (y + h > parentHeight) y = parentHeight - h;
    placeAt(tip.get(), std::max(0.0, x), std::max(0.0, y));
}

void ToolTipManagerImpl::showTip() {
    KeepAlive keep(this);
    announce(_currentTarget.lock().get(), ToolTipEvent::TOOL_TIP_SHOW, _currentToolTip.get());
    // A press anywhere on the stage takes the tip down.
    if (Stage* stage = KivGlobals::get_stage())
        stage->addEventListener(MouseEvent::MOUSE_DOWN, bindMethod(this, &ToolTipManagerImpl::stage_mouseDownHandler));
    // A delay of zero or less hides the tip right after it was announced; an infinite one starts
    // no timer, and the tip stays until something else ends it.
    if (_hideDelay <= 0) {
        hideTip();
    } else if (_hideDelay < INFINITY) {
        hideTimer->set_delay(_hideDelay);
        hideTimer->start();
    }
}

// Takes the tip down but leaves both targets as they are. checkIfTargetChanged then sees no change
// while the mouse stays on the same target, so a tip that timed out does not come back until the
// mouse has left.
void ToolTipManagerImpl::hideTip() {
    KeepAlive keep(this);
    Ref<Object> previous = previousTarget.lock();
    if (previous && _currentToolTip) announce(previous.get(), ToolTipEvent::TOOL_TIP_HIDE, _currentToolTip.get());
    if (previous) {
        if (Stage* stage = KivGlobals::get_stage())
            stage->removeEventListener(MouseEvent::MOUSE_DOWN,
                                       bindMethod(this, &ToolTipManagerImpl::stage_mouseDownHandler));
    }
    reset();
}

// Stops a waiting show or hide and removes the tip if one is up. Sends no event; callers that want
// "toolTipHide" announce it first. May run before the timers exist.
void ToolTipManagerImpl::reset() {
    if (showTimer) showTimer->reset();
    if (hideTimer) hideTimer->reset();
    // The scrub period follows just a tip that was really up.
    if (!_currentToolTip) return;
    // Holds the tip while it leaves the display list and the member is cleared.
    Ref<DisplayObject> tip = _currentToolTip;
    removeTip(tip.get());
    _currentToolTip = nullptr;
    if (!scrubTimer) return;
    // Stopped first, so that the period starts over in full.
    scrubTimer->reset();
    if (_scrubDelay > 0 && std::isfinite(_scrubDelay)) {
        scrubTimer->set_delay(_scrubDelay);
        scrubTimer->start();
    }
}

// Element containers keep their own element list, so the tip leaves through it when it can; other
// parents just lose the child. A tip without a parent is already down.
void ToolTipManagerImpl::removeTip(DisplayObject* tip) {
    DisplayObjectContainer* parent = tip ? tip->get_parent() : nullptr;
    if (!parent) return;
    auto* container = dynamic_cast<IContainer*>(parent);
    auto* element = dynamic_cast<IVisualElement*>(tip);
    if (container && element) container->removeElement(element);
    else parent->removeChild(tip);
}

void ToolTipManagerImpl::showTimer_timerHandler(Event*) {
    // The target may have gone away during the delay; then no tip is made.
    if (_currentTarget.lock() && createTip()) {
        initializeTip();
        positionTip();
        showTip();
    }
}

void ToolTipManagerImpl::hideTimer_timerHandler(Event*) { hideTip(); }

// The tip goes without "toolTipHide"; the stage listener stays until the next hideTip.
void ToolTipManagerImpl::stage_mouseDownHandler(Event*) { reset(); }

// ---- Free-standing tips ----

IToolTip* ToolTipManagerImpl::createToolTip(const String& text, double x, double y) {
    IContainer* layer = get_toolTipContainer();
    if (!layer || !_p_toolTipClass) return nullptr;
    // A new instance each time, never taken from or put in the cache, so several such tips can be
    // up beside the managed one.
    Ref<Object> made = _p_toolTipClass->create();
    auto* tip = dynamic_cast<IToolTip*>(made.get());
    auto* display = dynamic_cast<DisplayObject*>(made.get());
    if (!tip || !display) return nullptr;
    // Added first, since the parent is needed below to convert the position.
    layer->addElement(tip);
    tip->set_toolTipData(Dynamic(text));
    if (auto* invalidating = dynamic_cast<IInvalidating*>(tip)) invalidating->validateNow();
    // x and y are stage coordinates and are converted to the parent's; here they are not limited
    // to its area.
    auto stagePoint = make<Point>(x, y);
    DisplayObjectContainer* parent = display->get_parent();
    Ref<Point> local = parent ? parent->globalToLocal(stagePoint.get()) : stagePoint;
    tip->set_x(local->x);
    tip->set_y(local->y);
    return tip;
}

// Null is a fault, while a tip that is already off the display list is left alone.
void ToolTipManagerImpl::destroyToolTip(IToolTip* toolTip) {
    if (!toolTip) throwFault(Fault::NullObjectReference);
    DisplayObjectContainer* parent = toolTip->get_parent();
    if (!parent) return;
    if (auto* container = dynamic_cast<IContainer*>(parent)) container->removeElement(toolTip);
    else if (auto* display = dynamic_cast<DisplayObject*>(toolTip)) parent->removeChild(display);
}

// ---- Registration ----

Object* ToolTipManagerImpl::currentToolTipObject() { return dynamic_cast<Object*>(get_currentToolTip()); }
// These accessors hand reflection an Object in place of an interface pointer or a weak reference;
// null stays null.
Object* ToolTipManagerImpl::toolTipContainerObject() { return dynamic_cast<Object*>(get_toolTipContainer()); }
Ref<Object> ToolTipManagerImpl::previousTargetObject() { return previousTarget.lock(); }

// Makes the manager known to the runtime by name. Members whose types are interfaces go through
// the object accessors above or through raw methods that convert the arguments.
RT_REGISTER_CLASS(ToolTipManagerImpl, "org.zavevuzo.kivUI.managers.impl.ToolTipManagerImpl", Object) {
    using C = ToolTipManagerImpl;
    b.implements(IToolTipManager::staticClass());
    RT_FIELD(initialized);
    RT_FIELD(showTimer);
    RT_FIELD(hideTimer);
    RT_FIELD(scrubTimer);
    RT_FIELD(currentTipData);
    b.readOnly("previousTarget", &C::previousTargetObject);
    b.readOnly("_currentTarget", &C::get_currentTarget);
    RT_FIELD(_currentToolTip);
    RT_PROP(enabled);
    RT_PROP(hideDelay);
    RT_PROP(scrubDelay);
    RT_PROP(showDelay);
    RT_FIELD(_p_toolTipClass);
    RT_FIELD(showImmediatelyFlag);
    RT_FIELD(toolTipCacheMap);
    b.property("currentToolTip", &C::currentToolTipObject, &C::set_currentToolTip);
    RT_ACCESSORS(currentTarget);
    RT_ACCESSORS(toolTipClass);
    b.readOnly("toolTipContainer", &C::toolTipContainerObject);
    RT_METHOD(set_currentToolTip);
    b.method("get_currentToolTip", &C::currentToolTipObject);
    RT_METHOD(registerToolTip);
    // Missing arguments become an empty text and the position (0, 0).
    b.methodRaw("createToolTip", [](C* m, const DynArgs& a) {
        IToolTip* tip = m->createToolTip(a.size() > 0 ? a[0].toString() : String(), a.size() > 1 ? a[1].toNumber() : 0,
                                         a.size() > 2 ? a[2].toNumber() : 0);
        return Dynamic(dynamic_cast<Object*>(tip));
    });
    b.methodRaw("destroyToolTip", [](C* m, const DynArgs& a) {
        Object* o = a.empty() ? nullptr : a[0].asObject();
        auto* tip = dynamic_cast<IToolTip*>(o);
        // An object that is not a tip is reported as a bad cast; a missing or null one goes on and
        // faults in destroyToolTip as a null reference.
        if (o && !tip) throwFault(Fault::InvalidCast);
        m->destroyToolTip(tip);
        return Dynamic();
    });
    RT_METHOD(initialize);
    RT_METHOD(mouseIsOver);
    RT_METHOD(showImmediately);
    RT_METHOD(hideImmediately);
    RT_METHOD(checkIfTargetChanged);
    RT_METHOD(findTarget);
    RT_METHOD(targetChanged);
    RT_METHOD(createTip);
    b.method("get_toolTipContainer", &C::toolTipContainerObject);
    RT_METHOD(initializeTip);
    RT_METHOD(positionTip);
    RT_METHOD(showTip);
    RT_METHOD(hideTip);
    RT_METHOD(reset);
    RT_METHOD(toolTipMouseOverHandler);
    RT_METHOD(toolTipMouseOutHandler);
    RT_METHOD(showTimer_timerHandler);
    RT_METHOD(hideTimer_timerHandler);
    RT_METHOD(stage_mouseDownHandler);
    b.staticMethod("isToolTip", &C::isToolTip);
}
