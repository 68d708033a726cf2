/*
 * Runs the open and closed state of a drop-down from two sets of listeners. The open trigger sits
 * on the button for as long as there is one; the close triggers sit on the stage from opening
 * until closing. Both gestures end in openDropDownHelper and closeDropDown, which flip _isOpen,
 * set the button's forced look and dispatch the event. Each registration is recorded with the
 * object it went to, so removal works even after the button, the mode or the stage has changed.
 */
#include "ui/components/supportClasses/DropDownController.h"
#include <algorithm>
#include <cmath>
#include "kit/display/DisplayObjectContainer.h"
#include "kit/display/Error.h"
#include "kit/events/MouseEvent.h"
#include "kit/display/Stage.h"
#include "kit/events/TimerEvent.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "compat/avatar/SignOperation.h"
#include "ui/components/supportClasses/ButtonBase.h"
#include "ui/core/KivGlobals.h"
#include "ui/events/UIEvent.h"

namespace {
// Null when there is no event or its target is not a display object; the hit tests below then
// count it as outside.
DisplayObject* displayTarget(Event* event) {
    return event ? dynamic_cast<DisplayObject*>(event->target.get()) : nullptr;
}

// A container holding the target (itself included); any other object only as the target.
bool holdsTarget(DisplayObject* object, DisplayObject* target) {
    if (!object || !target) return false;
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(object)) return container->contains(target);
    return object == target;
}
}  // namespace

// NaN as the starting value means click mode.
DropDownController::DropDownController() : _rollOverOpenDelay(NAN) {}

DropDownController::~DropDownController() {
    if (rollOverOpenDelayTimer) rollOverOpenDelayTimer->stop();
}

// isnan is needed because NaN compares unequal to everything, itself included.
bool DropDownController::clickMode() const { return std::isnan(_rollOverOpenDelay); }

// ---- Properties ----

ButtonBase* DropDownController::set_openButton(ButtonBase* value) {
    if (_openButton.lock().get() == value) return value;
    // Must come before addOpenTriggers, which overwrites the record of where the old trigger sits.
    removeOpenTriggers();
    _openButton.reset(value);
    addOpenTriggers();
    return value;
}

DisplayObject* DropDownController::set_dropDown(DisplayObject* value) {
    if (_dropDown.lock().get() != value) _dropDown.reset(value);
    return value;
}

bool DropDownController::set_closeOnResize(bool value) {
    if (_closeOnResize == value) return value;
    // Removal ignores the flag while adding reads it, so the new value is stored between the two.
    if (_isOpen) removeCloseOnResizeTrigger();
    _closeOnResize = value;
    // Only an open drop-down listens: a closed one has nothing to close.
    if (_isOpen) addCloseOnResizeTrigger();
    return value;
}

double DropDownController::set_rollOverOpenDelay(double value) {
    if (!std::isnan(value) && (value < 0 || std::isinf(value)))
        RangeError::raise("rollOverOpenDelay must be NaN, zero or a finite positive number of milliseconds");
    // Never true for NaN: setting NaN twice takes the trigger off and puts it back, which still
    // leaves one. Close triggers of a drop-down that is already open keep the mode they were added
    // in.
    if (value == _rollOverOpenDelay) return value;
    removeOpenTriggers();
    _rollOverOpenDelay = value;
    addOpenTriggers();
    return value;
}

// ---- Opening and closing ----

void DropDownController::openDropDown() { openDropDownHelper(); }

void DropDownController::openDropDownHelper() {
    if (_isOpen) return;
    // A listener of the event may release the last reference to the controller while it is still
    // working.
    KeepAlive self(this);
    addCloseTriggers();
    // Set before the dispatch, so that listeners read the new state and a nested call to open
    // returns at once.
    _isOpen = true;
    if (Ref<ButtonBase> button = _openButton.lock()) button->keepDown(true);
    dispatchEvent(make<UIEvent>(UIEvent::OPEN, false, false));
}

void DropDownController::closeDropDown(bool commit) {
    if (!_isOpen) return;
    KeepAlive self(this);
    // Cleared first, so that a second close from the button or a listener does nothing and
    // announces nothing.
    _isOpen = false;
    if (Ref<ButtonBase> button = _openButton.lock()) button->keepDown(false);
    auto event = make<UIEvent>(UIEvent::CLOSE, false, true);
    // Prevented before the dispatch, so each listener can tell a cancel from a commit with
    // isDefaultPrevented.
    if (!commit) event->preventDefault();
    dispatchEvent(event);
    // A listener may have opened it again: its new triggers stay.
    if (!_isOpen) removeCloseTriggers();
}

// ---- Open triggers ----

void DropDownController::addOpenTriggers() {
    Ref<ButtonBase> button = _openButton.lock();
    if (!button) return;
    // Button and mode are noted here because _openButton and the delay may already have changed by
    // the time removeOpenTriggers runs.
    triggerButton.reset(button.get());
    triggerIsHover = !clickMode();
    if (triggerIsHover)
        button->addEventListener(MouseEvent::ROLL_OVER, bindMethod(this, &DropDownController::openButton_rollOverHandler));
    else
        button->addEventListener(UIEvent::BUTTON_DOWN, bindMethod(this, &DropDownController::openButton_buttonDownHandler));
}

void DropDownController::removeOpenTriggers() {
    // A pending hover open belongs to the button that loses its trigger.
    dropHoverTimer();
    Ref<ButtonBase> button = triggerButton.lock();
    // Cleared only after dropHoverTimer, which finds through it the button that carries the
    // roll-out listener.
    triggerButton.reset(nullptr);
    if (!button) return;
    if (triggerIsHover)
        button->removeEventListener(MouseEvent::ROLL_OVER, bindMethod(this, &DropDownController::openButton_rollOverHandler));
    else
        button->removeEventListener(UIEvent::BUTTON_DOWN, bindMethod(this, &DropDownController::openButton_buttonDownHandler));
}

// Ends a pending hover open. It may be called at any time: without a timer or a button there is
// simply nothing to undo.
void DropDownController::dropHoverTimer() {
    if (rollOverOpenDelayTimer) {
        rollOverOpenDelayTimer->stop();
        rollOverOpenDelayTimer->removeEventListener(
            TimerEvent::TIMER_COMPLETE, bindMethod(this, &DropDownController::rollOverDelay_timerCompleteHandler));
        rollOverOpenDelayTimer = nullptr;
    }
    if (Ref<ButtonBase> button = triggerButton.lock())
        button->removeEventListener(MouseEvent::ROLL_OUT, bindMethod(this, &DropDownController::openButton_rollOutHandler));
}

// ---- Close triggers ----

void DropDownController::listenOnStage(Stage* stage, const String& type, const Ref<Function>& fn) {
    // Registers a close trigger at most once per type and method. That lets the mouse-move handler
    // call it on each move, and lets a listener reopen the drop-down during "close" without
    // doubling the triggers.
    if (!stage) return;
    Ref<Stage> held = listenedStage.lock();
    if (held.get() != stage) {
        // Listeners left on a stage that is no longer the framework's go first.
        if (held)
            for (auto& l : stageListeners) held->removeEventListener(l.type, l.fn);
        stageListeners.clear();
        listenedStage.reset(stage);
    }
    for (auto& l : stageListeners)
        if (l.type == type && l.fn->sameAs(fn.get())) return;
    // Kept weak: the controller owns this list, so a strong method would hold it for ever.
    Ref<Function> weak = fn->weakened();
    stage->addEventListener(type, weak, false, 0, type == Event::RESIZE);
    // The stored object is the one the stage received, so removal hands back exactly that.
    stageListeners.push_back({type, weak});
}

void DropDownController::stopListeningOnStage(const String& type, const Ref<Function>& fn) {
    auto it = std::find_if(stageListeners.begin(), stageListeners.end(),
                           [&](const StageListener& l) { return l.type == type && l.fn->sameAs(fn.get()); });
    // Nothing to do for a trigger that was never added, such as the resize one while closeOnResize
    // is false. If the stage is gone, the entry is still erased.
    if (it == stageListeners.end()) return;
    if (Ref<Stage> stage = listenedStage.lock()) stage->removeEventListener(it->type, it->fn);
    stageListeners.erase(it);
}

void DropDownController::addCloseTriggers() {
    Stage* stage = KivGlobals::get_stage();
    // Without a stage the drop-down opens all the same, but then only the button or a direct call
    // closes it.
    if (!stage) return;
    // Click mode needs the release as well as the press, to clear mouseIsDown; hover mode starts
    // with moves alone and adds a release listener only during a drag.
    if (clickMode()) {
        listenOnStage(stage, MouseEvent::MOUSE_DOWN, bindMethod(this, &DropDownController::stage_mouseDownHandler));
        listenOnStage(stage, MouseEvent::MOUSE_UP,
                      bindMethod(this, &DropDownController::stage_mouseUpHandler_noRollOverOpenDelay));
    } else {
        listenOnStage(stage, MouseEvent::MOUSE_MOVE, bindMethod(this, &DropDownController::stage_mouseMoveHandler));
    }
    addCloseOnResizeTrigger();
    // The wheel is watched only while the button itself is on a stage.
    Ref<ButtonBase> button = _openButton.lock();
    if (button && button->get_stage())
        listenOnStage(stage, MouseEvent::MOUSE_WHEEL, bindMethod(this, &DropDownController::stage_mouseWheelHandler));
}

void DropDownController::removeCloseTriggers() {
    // Exactly what was added, whatever the mode or the button is now.
    Ref<Stage> stage = listenedStage.lock();
    if (stage)
        for (auto& l : stageListeners) stage->removeEventListener(l.type, l.fn);
    stageListeners.clear();
    listenedStage.reset(nullptr);
}

void DropDownController::addCloseOnResizeTrigger() {
    if (_closeOnResize)
        listenOnStage(KivGlobals::get_stage(), Event::RESIZE,
                      bindMethod(this, &DropDownController::stage_resizeHandler));
}

void DropDownController::removeCloseOnResizeTrigger() {
    stopListeningOnStage(Event::RESIZE, bindMethod(this, &DropDownController::stage_resizeHandler));
}

// The hit test of hover mode. The button, the additions and the drop-down each count with
// everything inside them, and the drop-down container itself counts as inside, unlike in
// stage_mouseDownHandler.
bool DropDownController::isTargetOverDropDownOrOpenButton(DisplayObject* target) {
    if (!target) return false;
    Ref<ButtonBase> button = _openButton.lock();
    if (button && button->contains(target)) return true;
    if (hitAreaAdditions) {
        for (const Dynamic& entry : hitAreaAdditions->items) {
            auto* object = entry.as<DisplayObject>();
            if (object == target) return true;
            if (auto* container = dynamic_cast<DisplayObjectContainer*>(object))
                if (container->contains(target)) return true;
        }
    }
    return holdsTarget(_dropDown.lock().get(), target);
}

// ---- Handlers ----

void DropDownController::openButton_buttonDownHandler(Event*) {
    // The button works as a toggle, and closing this way commits rather than cancels.
    if (_isOpen) {
        closeDropDown(true);
        return;
    }
    // Set before opening, because opening adds the stage's press listener and the same press may
    // still travel up to it. Without the flag that listener would treat it as a new press.
    mouseIsDown = true;
    openDropDownHelper();
}

void DropDownController::openButton_rollOverHandler(MouseEvent* event) {
    // Entering with a mouse button held is a drag passing over, not a wish to open.
    if (event && event->buttonDown) return;
    if (_rollOverOpenDelay == 0) {
        openDropDownHelper();
        return;
    }
    Ref<ButtonBase> button = _openButton.lock();
    if (!button) return;
    // A roll-over while a delay runs starts it anew.
    dropHoverTimer();
    // Leaving the button before the delay is over calls the opening off. With a delay of 200, a
    // roll-out after 150 ms drops the timer and nothing opens.
    button->addEventListener(MouseEvent::ROLL_OUT, bindMethod(this, &DropDownController::openButton_rollOutHandler));
    // One repetition, so the timer completes once, after the full delay.
    rollOverOpenDelayTimer = make<Timer>(_rollOverOpenDelay, 1);
    rollOverOpenDelayTimer->addEventListener(
        TimerEvent::TIMER_COMPLETE, bindMethod(this, &DropDownController::rollOverDelay_timerCompleteHandler));
    rollOverOpenDelayTimer->start();
}

void DropDownController::openButton_rollOutHandler(Event*) { dropHoverTimer(); }

void DropDownController::rollOverDelay_timerCompleteHandler(Event*) {
    // Done first, so that the roll-out listener is gone and the next hover starts afresh.
    dropHoverTimer();
    openDropDownHelper();
}

void DropDownController::stage_mouseDownHandler(Event* event) {
    // The opening press uses up the flag and closes nothing. After openDropDown was called
    // directly the flag is not set by it, so the first press elsewhere closes.
    if (mouseIsDown) {
        mouseIsDown = false;
        return;
    }
    Ref<DisplayObject> dropDown = _dropDown.lock();
    DisplayObject* target = displayTarget(event);
    Object* rawTarget = event ? event->target.get() : nullptr;
    auto* container = dynamic_cast<DisplayObjectContainer*>(dropDown.get());
    // A press on the drop-down container itself counts as outside, while one on something within
    // it does not.
    bool outside = !dropDown || rawTarget == dropDown.get() || (container && !container->contains(target));
    if (!outside) return;
    Ref<ButtonBase> button = _openButton.lock();
    // Presses on the button are left to openButton_buttonDownHandler, which does the toggling.
    if (button && target && button->contains(target)) return;
    // The additions are checked like the button: a press on one, or inside one that is a
    // container, leaves the drop-down open.
    if (hitAreaAdditions) {
        for (const Dynamic& entry : hitAreaAdditions->items) {
            auto* object = entry.as<DisplayObject>();
            if (object && object == rawTarget) return;
            if (auto* c = dynamic_cast<DisplayObjectContainer*>(object))
                if (target && c->contains(target)) return;
        }
    }
    closeDropDown(true);
}

void DropDownController::stage_mouseUpHandler_noRollOverOpenDelay(Event*) {
    // Covers an opening press that never reached the stage: a flag left standing would swallow the
    // next press outside.
    if (mouseIsDown) mouseIsDown = false;
}

void DropDownController::stage_mouseMoveHandler(Event* event) {
    // Moves over the button, the additions or the drop-down change nothing.
    if (isTargetOverDropDownOrOpenButton(displayTarget(event))) return;
    auto* mouse = dynamic_cast<MouseEvent*>(event);
    if (mouse && mouse->buttonDown) {
        // A drag that left the drop-down: the release decides.
        Stage* stage = KivGlobals::get_stage();
        auto handler = bindMethod(this, &DropDownController::stage_mouseUpHandler);
        // Leaving the stage is handled like a release, since the release itself may then happen
        // where no event arrives. Further moves of the same drag add nothing, as listenOnStage
        // skips duplicates.
        listenOnStage(stage, MouseEvent::MOUSE_UP, handler);
        listenOnStage(stage, Event::MOUSE_LEAVE, handler);
        return;
    }
    closeDropDown(true);
}

void DropDownController::stage_mouseUpHandler(Event* event) {
    // Released back inside: the drop-down stays open and the mouse-move trigger goes on watching.
    // Released outside, closeDropDown also takes these two listeners off with the rest.
    if (isTargetOverDropDownOrOpenButton(displayTarget(event))) {
        auto handler = bindMethod(this, &DropDownController::stage_mouseUpHandler);
        stopListeningOnStage(MouseEvent::MOUSE_UP, handler);
        stopListeningOnStage(Event::MOUSE_LEAVE, handler);
        return;
    }
    closeDropDown(true);
}

void DropDownController::stage_resizeHandler(Event*) { closeDropDown(true); }

void DropDownController::stage_mouseWheelHandler(Event* event) {
    Ref<DisplayObject> dropDown = _dropDown.lock();
    // Without a drop-down part the wheel has nothing to scroll away from, so it closes nothing.
    if (!dropDown) return;
    // Kept open only when a scroller inside the drop-down took the turn.
    bool consumed = event && event->isDefaultPrevented() && holdsTarget(dropDown.get(), displayTarget(event));
    // Closes as a cancel, so a choice that was only highlighted is not taken over.
    if (!consumed) closeDropDown(false);
}

RT_REGISTER_CLASS(DropDownController, "org.zavevuzo.kivUI.components.supportClasses.DropDownController",
                  EventDispatcher) {
    RT_FIELD(mouseIsDown);
    RT_ACCESSORS(openButton);
    RT_FIELD(hitAreaAdditions);
    RT_ACCESSORS(dropDown);
    // Read-only here: the state changes only through openDropDownHelper and closeDropDown, which
    // keep triggers, button and event in step with it.
    RT_PROP_ONLY_READONLY(isOpen);
    RT_PROP(closeOnResize);
    RT_PROP(rollOverOpenDelay);
    RT_FIELD(rollOverOpenDelayTimer);
    RT_METHOD(openDropDown);
    RT_METHOD(closeDropDown);
    RT_METHOD(openDropDownHelper);
    RT_METHOD(addOpenTriggers);
    RT_METHOD(removeOpenTriggers);
    RT_METHOD(addCloseTriggers);
    RT_METHOD(removeCloseTriggers);
    RT_METHOD(addCloseOnResizeTrigger);
    RT_METHOD(removeCloseOnResizeTrigger);
    RT_METHOD(isTargetOverDropDownOrOpenButton);
    RT_METHOD(openButton_buttonDownHandler);
    RT_METHOD(openButton_rollOverHandler);
    RT_METHOD(openButton_rollOutHandler);
    RT_METHOD(rollOverDelay_timerCompleteHandler);
    RT_METHOD(stage_mouseDownHandler);
    RT_METHOD(stage_mouseUpHandler_noRollOverOpenDelay);
    RT_METHOD(stage_mouseMoveHandler);
    RT_METHOD(stage_mouseUpHandler);
    RT_METHOD(stage_resizeHandler);
    RT_METHOD(stage_mouseWheelHandler);
}
