/*
 * Turns mouse events into press state, skin state and BUTTON_DOWN events, with optional
 * auto-repeat. The mouse handlers set hovered and mouseCaptured; those setters invalidate the skin
 * state and call checkButtonDownConditions, which compares isDown() with the state last reported,
 * sends the event on the way down and starts or stops the repeat timer. During a press, listeners
 * on the stage catch a release outside the button. The label text lives in _label until a
 * labelDisplay part exists, which may come from the skin or be created in commitProperties.
 */
#include "ui/components/supportClasses/ButtonBase.h"
#include "kit/events/TimerEvent.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/KivGlobals.h"
#include "ui/core/SkinPartUtil.h"
#include "ui/events/UIEvent.h"
#include "ui/text/Label.h"

ButtonBase::ButtonBase() {
    // Mouse events then have the button itself as target, not its label. The target tests in the
    // two mouse-up handlers depend on this.
    set_mouseChildren(false);
    set_buttonMode(true);
    set_useHandCursor(true);
    set_focusEnabled(true);
    // A disabled button still hears the mouse: it must swallow its clicks.
    set_autoMouseEnabled(false);
    addHandlers();
}

ButtonBase::~ButtonBase() {
    // Ends a repeat still running, so the timer does not go on ticking for a button that is gone.
    if (autoRepeatTimer) autoRepeatTimer->stop();
}

// ---- Properties ----

bool ButtonBase::set_autoRepeat(bool value) {
    if (!::assign(_autoRepeat, value)) return value;
    // Switching repeat on while the button is held starts the timer without another BUTTON_DOWN,
    // since the press itself has been reported.
    checkAutoRepeatTimerConditions(isDown());
    return value;
}

// Read when a press starts the timer, so a change during a press counts from the next one.
double ButtonBase::set_repeatDelay(double value) { return _repeatDelay = value; }

// Read once, when the initial delay has run out; a repeat already under way keeps its old
// interval.
double ButtonBase::set_repeatInterval(double value) { return _repeatInterval = value; }

bool ButtonBase::set_hovered(bool value) {
    if (!::assign(_hovered, value)) return value;
    invalidateSkinState();
    checkButtonDownConditions();
    return value;
}

bool ButtonBase::set_mouseCaptured(bool value) {
    if (!::assign(_mouseCaptured, value)) return value;
    invalidateSkinState();
    // Each way of ending a press passes through this setter, so the stage listeners go with the
    // capture.
    if (!value) removeStageMouseHandlers();
    checkButtonDownConditions();
    return value;
}

bool ButtonBase::set_stickyHighlighting(bool value) {
    if (!::assign(_stickyHighlighting, value)) return value;
    invalidateSkinState();
    checkButtonDownConditions();
    return value;
}

String ButtonBase::get_label() { return labelDisplay ? labelDisplay->get_text() : _label; }

String ButtonBase::set_label(const String& value) {
    _label = value;
    if (labelDisplay) labelDisplay->set_text(value);
    return value;
}

bool ButtonBase::set_createLabelIfNeed(bool value) {
    assign(_createLabelIfNeed, value, createLabelIfNeedChanged, Invalidate::Properties);
    return value;
}

// Disabling leaves mouseCaptured as it is: a button enabled again while still held counts as newly
// pressed and sends BUTTON_DOWN once more.
bool ButtonBase::set_enabled(bool value) {
    SkinnableComponent::set_enabled(value);
    // The repeat timer runs only while the button is down, and a disabled one is not.
    checkButtonDownConditions();
    return value;
}

// ---- Press state ----

void ButtonBase::keepDown(bool down) {
    if (!::assign(_keepDown, down)) return;
    invalidateSkinState();
}

// With stickyHighlighting a held button stays down when the pointer leaves it. Without it, leaving
// ends the down state and coming back starts a new one, with another BUTTON_DOWN.
bool ButtonBase::isDown() { return get_enabled() && _mouseCaptured && (_hovered || _stickyHighlighting); }

void ButtonBase::checkButtonDownConditions() {
    bool down = isDown();
    if (down == _downEventFired) return;
    if (down) dispatchEvent(make<UIEvent>(UIEvent::BUTTON_DOWN));
    _downEventFired = down;
    checkAutoRepeatTimerConditions(down);
}

void ButtonBase::checkAutoRepeatTimerConditions(bool buttonDown) {
    bool needed = _autoRepeat && buttonDown;
    // The timer's existence is the running flag, which is why stopTimer must also set it to null.
    bool running = autoRepeatTimer != nullptr;
    if (needed == running) return;
    if (needed) startTimer();
    else stopTimer();
}

void ButtonBase::startTimer() {
    autoRepeatTimer = make<Timer>(1, 0);
    // The first tick ends the delay and sends nothing; repeats follow at the interval. With a
    // delay of 500 and an interval of 35, BUTTON_DOWN comes at 0 on the press, then at 535, 570
    // and so on.
    autoRepeatTimer->set_delay(_repeatDelay);
    autoRepeatTimer->addEventListener(TimerEvent::TIMER, bindMethod(this, &ButtonBase::autoRepeat_timerDelayHandler));
    autoRepeatTimer->start();
}

void ButtonBase::stopTimer() {
    if (!autoRepeatTimer) return;
    autoRepeatTimer->stop();
    autoRepeatTimer = nullptr;
}

void ButtonBase::autoRepeat_timerDelayHandler(Event*) {
    Ref<Timer> timer = autoRepeatTimer;
    // A tick handled after stopTimer finds no timer and must not start one again.
    if (!timer) return;
    timer->reset();
    timer->removeEventListener(TimerEvent::TIMER, bindMethod(this, &ButtonBase::autoRepeat_timerDelayHandler));
    timer->set_delay(_repeatInterval);
    timer->addEventListener(TimerEvent::TIMER, bindMethod(this, &ButtonBase::autoRepeat_timerHandler));
    timer->start();
}

void ButtonBase::autoRepeat_timerHandler(Event*) { dispatchEvent(make<UIEvent>(UIEvent::BUTTON_DOWN)); }

// ---- Mouse ----

void ButtonBase::addHandlers() {
    Ref<Function> handler = bindMethod(this, &ButtonBase::mouseEventHandler);
    for (const String& type : {MouseEvent::ROLL_OVER, MouseEvent::ROLL_OUT, MouseEvent::MOUSE_DOWN,
                               MouseEvent::MOUSE_UP, MouseEvent::CLICK})
        addEventListener(type, handler);
}

void ButtonBase::addStageMouseHandlers() {
    Stage* stage = KivGlobals::get_stage();
    if (!stage) return;
    Ref<Function> handler = bindMethod(this, &ButtonBase::stage_mouseUpHandler);
    // Registered weakly, the last argument, so that the stage does not keep the button alive.
    // MOUSE_LEAVE covers a pointer that leaves the window during the press, where no release would
    // be heard.
    stage->addEventListener(MouseEvent::MOUSE_UP, handler, false, 0, true);
    stage->addEventListener(Event::MOUSE_LEAVE, handler, false, 0, true);
}

void ButtonBase::removeStageMouseHandlers() {
    Stage* stage = KivGlobals::get_stage();
    if (!stage) return;
    Ref<Function> handler = bindMethod(this, &ButtonBase::stage_mouseUpHandler);
    stage->removeEventListener(MouseEvent::MOUSE_UP, handler);
    stage->removeEventListener(Event::MOUSE_LEAVE, handler);
}

void ButtonBase::mouseEventHandler(Event* event) {
    auto* e = dynamic_cast<MouseEvent*>(event);
    if (!e) return;
    KeepAlive self(this);  // a handler may take the button's last owner away
    const String& type = e->type;
    if (type == MouseEvent::ROLL_OVER) {
        // The pointer arrives with a button held from a press elsewhere.
        if (e->buttonDown && !_mouseCaptured) return;
        set_hovered(true);
    } else if (type == MouseEvent::ROLL_OUT) {
        set_hovered(false);
    } else if (type == MouseEvent::MOUSE_DOWN) {
        addStageMouseHandlers();
        set_mouseCaptured(true);
    } else if (type == MouseEvent::MOUSE_UP) {
        if (e->target.get() != static_cast<Object*>(this)) return;
        // A pointer that came in with a press from elsewhere was not counted as hovering; its
        // release over the button makes up for that.
        set_hovered(true);
        if (_mouseCaptured) buttonReleased();
        // Tested again because buttonReleased can be overridden and may have ended the capture
        // itself.
        if (_mouseCaptured) set_mouseCaptured(false);
    } else if (type == MouseEvent::CLICK) {
        if (!get_enabled()) {
            // This listener is added in the constructor, so it runs before listeners of equal
            // priority added later on the button, and they do not get the click.
            e->stopImmediatePropagation();
            return;
        }
        clickHandler(e);
    }
}

void ButtonBase::stage_mouseUpHandler(Event* event) {
    // A release on the button itself is left to mouseEventHandler, which calls buttonReleased
    // before the capture ends. A release elsewhere ends the capture without that call.
    if (event->target.get() == static_cast<Object*>(this)) return;
    set_mouseCaptured(false);
}

// ---- Skin ----

String ButtonBase::getCurrentSkinState() {
    if (!get_enabled()) return SkinnableComponent::getCurrentSkinState();
    if ((_mouseCaptured && (_hovered || _stickyHighlighting)) || _keepDown) return "down";
    // A captured button whose pointer has moved off shows "over" rather than "up", unless
    // stickyHighlighting holds it in "down".
    if (_hovered || _mouseCaptured) return "over";
    return "up";
}

void ButtonBase::partAdded(const String& partName, const Dynamic& instance) {
    SkinnableComponent::partAdded(partName, instance);
    if (labelDisplay && instance.asObject() == labelDisplay.object()) labelDisplay->set_text(_label);
}

void ButtonBase::createSkinParts() {
    // Creates one label at most; the flag also tells removeSkinParts that the label is the
    // button's own and not the skin's.
    if (hasCreatedLabel || !_createLabelIfNeed) return;
    hasCreatedLabel = true;
    auto label = make<Label>();
    label->set_textAlign("center");
    label->set_verticalAlign("middle");
    label->set_maxDisplayedLines(1);
    label->set_left(10);
    label->set_right(10);
    label->set_top(2);
    label->set_bottom(2);
    addToDisplayList(label.get());
    // Must be set before partAdded, which recognises the label by comparing it with labelDisplay
    // and then gives it the stored text.
    labelDisplay = IRef<IDisplayText>(label);
    partAdded("labelDisplay", Dynamic(label.get()));
}

void ButtonBase::removeSkinParts() {
    if (!hasCreatedLabel) return;
    hasCreatedLabel = false;
    if (!labelDisplay) return;
    IRef<IDisplayText> label = labelDisplay;
    // Saves the text before the label goes, so get_label still returns it and a label created
    // later starts with it.
    _label = label->get_text();
    partRemoved("labelDisplay", Dynamic(label.object()));
    if (auto* d = dynamic_cast<DisplayObject*>(label.object())) removeFromDisplayList(d);
    labelDisplay = nullptr;
}

void ButtonBase::commitProperties() {
    SkinnableComponent::commitProperties();
    // Labels are created or removed only in a pass that follows a change of createLabelIfNeed;
    // other passes stop here.
    if (!createLabelIfNeedChanged) return;
    createLabelIfNeedChanged = false;
    if (_createLabelIfNeed) {
        createSkinParts();
        invalidateSize();
        invalidateDisplayList();
    } else {
        removeSkinParts();
    }
}

RT_REGISTER_CLASS(ButtonBase, "org.zavevuzo.kivUI.components.supportClasses.ButtonBase", SkinnableComponent) {
    SkinPartUtil::declareSkinParts(b.info(), {"labelDisplay"});
    RT_FIELD(_downEventFired);
    RT_FIELD(autoRepeatTimer);
    RT_FIELD(labelDisplay);
    RT_PROP_FIELD(autoRepeat);
    RT_PROP_FIELD(repeatDelay);
    RT_PROP_FIELD(repeatInterval);
    RT_PROP_FIELD(hovered);
    RT_FIELD(_keepDown);
    RT_PROP_FIELD_AFTER(label, stickyHighlighting);
    RT_PROP_FIELD(mouseCaptured);
    RT_PROP_FIELD(stickyHighlighting);
    RT_PROP_FIELD(createLabelIfNeed);
    RT_FIELD(createLabelIfNeedChanged);
    RT_FIELD(hasCreatedLabel);
    // New virtual operations, in slot order.
    RT_METHOD(buttonReleased);
    RT_METHOD(clickHandler);
    // Overrides.
    RT_METHOD(commitProperties);
    RT_METHOD(createSkinParts);
    RT_METHOD(removeSkinParts);
    RT_METHOD(partAdded);
    RT_METHOD(getCurrentSkinState);
    // Plain members.
    RT_METHOD(keepDown);
    RT_METHOD(isDown);
    RT_METHOD(checkButtonDownConditions);
    RT_METHOD(checkAutoRepeatTimerConditions);
    RT_METHOD(startTimer);
    RT_METHOD(stopTimer);
    RT_METHOD(addHandlers);
    RT_METHOD(addStageMouseHandlers);
    RT_METHOD(removeStageMouseHandlers);
    RT_METHOD(mouseEventHandler);
    RT_METHOD(stage_mouseUpHandler);
    RT_METHOD(autoRepeat_timerDelayHandler);
    RT_METHOD(autoRepeat_timerHandler);
}
