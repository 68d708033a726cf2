/*
 * Steers keyboard focus from four listeners on the current stage. A mouse press is traced up the
 * display tree to a component that accepts focus, which is then asked to take it; the focus-in
 * event that follows records it in currentFocus. Activation gives the focus back to that recorded
 * component, while the kit's own mouse-driven changes are mostly cancelled.
 */
#include "ui/managers/FocusManager.h"
#include "kit/events/FocusEvent.h"
#include "kit/events/MouseEvent.h"
#include "kit/text/TextField.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/IUIComponent.h"

void FocusManager::attach(Stage* stage) {
    stage->addEventListener(MouseEvent::MOUSE_DOWN, bindMethod(this, &FocusManager::onMouseDown));
    stage->addEventListener(FocusEvent::MOUSE_FOCUS_CHANGE, bindMethod(this, &FocusManager::mouseFocusChangeHandler));
    stage->addEventListener(Event::ACTIVATE, bindMethod(this, &FocusManager::activateHandler));
    // The flag is part of the registration: detach must pass the same true, or this listener would
    // stay on the old stage.
    stage->addEventListener(FocusEvent::FOCUS_IN, bindMethod(this, &FocusManager::focusInHandler), true);
}

void FocusManager::detach(Stage* stage) {
    stage->removeEventListener(MouseEvent::MOUSE_DOWN, bindMethod(this, &FocusManager::onMouseDown));
    stage->removeEventListener(FocusEvent::MOUSE_FOCUS_CHANGE, bindMethod(this, &FocusManager::mouseFocusChangeHandler));
    stage->removeEventListener(Event::ACTIVATE, bindMethod(this, &FocusManager::activateHandler));
    stage->removeEventListener(FocusEvent::FOCUS_IN, bindMethod(this, &FocusManager::focusInHandler), true);
}

Stage* FocusManager::set_stage_(Stage* value) {
    // Setting the same stage again must not attach the listeners twice. A null value only
    // detaches.
    if (value == _stage.get()) return value;
    // Moving straight to another stage lets go of the old one too, so that presses there
    // no longer steer the focus.
    if (_stage) detach(_stage.get());
    if (value) attach(value);
    _stage = value;
    return value;
}

Object* FocusManager::getTopLevelFocusTarget(InteractiveObject* target) {
    // A disabled button inside an enabled, focus-enabled panel yields the panel, since the walk
    // skips whatever fails either test.
    for (DisplayObject* o = target; o; o = o->get_parent()) {
        auto* c = dynamic_cast<IUIComponent*>(o);
        if (c && c->get_focusEnabled() && c->get_enabled()) return o;
    }
    return nullptr;
}

static InteractiveObject* interactiveTarget(Event* event) {
    return event ? dynamic_cast<InteractiveObject*>(event->target.get()) : nullptr;
}

// Focus landing outside such components resolves to null and clears currentFocus.
void FocusManager::focusInHandler(Event* event) { currentFocus.reset(getTopLevelFocusTarget(interactiveTarget(event))); }

void FocusManager::onMouseDown(Event* event) {
    Object* f = getTopLevelFocusTarget(interactiveTarget(event));
    // A press on nothing focusable, or inside the component that already has the focus, leaves the
    // focus where it is.
    if (!f || f == currentFocus.lock().get()) return;
    // A text field takes the focus on its own press.
    if (dynamic_cast<TextField*>(f)) return;
    if (auto* c = dynamic_cast<IUIComponent*>(f)) c->setFocus();
}

void FocusManager::activateHandler(Event*) {
    // The lock keeps the component alive during setFocus; if it is already gone, the cast gives
    // null and nothing happens.
    Ref<Object> f = currentFocus.lock();
    if (auto* c = dynamic_cast<IUIComponent*>(f.get())) c->setFocus();
}

void FocusManager::mouseFocusChangeHandler(Event* event) {
    if (!event || event->isDefaultPrevented()) return;
    auto* change = dynamic_cast<FocusEvent*>(event);
    if (auto* field = change ? dynamic_cast<TextField*>(change->relatedObject.get()) : nullptr) {
        // Returning without cancelling lets the kit move the focus to fields that are typed in or
        // selected from.
        if (field->get_type() == "input" || field->selectable) return;
        String html = field->get_htmlText();
        if (!html.empty() && html.find("</A>") != String::npos) return;  // a link
    }
    // The kit does not move the focus by itself: onMouseDown decides.
    event->preventDefault();
}

RT_REGISTER_CLASS(FocusManager, "org.zavevuzo.kivUI.managers.FocusManager", Object) {
    b.implements(IFocusManager::staticClass());
    RT_FIELD(_stage);
    RT_METHOD(get_stage_);
    RT_METHOD(set_stage_);
    RT_ACCESSORS(stage_);
    RT_METHOD(mouseFocusChangeHandler);
    RT_ACCESSORS(currentFocus);
    RT_METHOD(onMouseDown);
    RT_METHOD(focusInHandler);
    RT_METHOD(getTopLevelFocusTarget);
    RT_METHOD(activateHandler);
}
