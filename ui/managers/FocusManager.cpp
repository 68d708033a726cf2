#include "ui/managers/FocusManager.h"
#include "kit/display/FocusEvent.h"
#include "kit/display/MouseEvent.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/IUIComponent.h"

Stage* FocusManager::set_stage_(Stage* value) {
    if (value == _stage.get()) return value;
    if (value) {
        value->addEventListener(MouseEvent::MOUSE_DOWN, bindMethod(this, &FocusManager::onMouseDown));
        value->addEventListener(FocusEvent::MOUSE_FOCUS_CHANGE, bindMethod(this, &FocusManager::mouseFocusChangeHandler));
        value->addEventListener(Event::ACTIVATE, bindMethod(this, &FocusManager::activateHandler));
        value->addEventListener(FocusEvent::FOCUS_IN, bindMethod(this, &FocusManager::focusInHandler), true);
    } else if (_stage) {
        _stage->removeEventListener(MouseEvent::MOUSE_DOWN, bindMethod(this, &FocusManager::onMouseDown));
        _stage->removeEventListener(FocusEvent::MOUSE_FOCUS_CHANGE,
                                    bindMethod(this, &FocusManager::mouseFocusChangeHandler));
        _stage->removeEventListener(Event::ACTIVATE, bindMethod(this, &FocusManager::activateHandler));
        _stage->removeEventListener(FocusEvent::FOCUS_IN, bindMethod(this, &FocusManager::focusInHandler), true);
    }
    _stage = value;
    return value;
}

Object* FocusManager::getTopLevelFocusTarget(InteractiveObject* target) {
    for (DisplayObject* o = target; o; o = o->get_parent()) {
        auto* c = dynamic_cast<IUIComponent*>(o);
        if (c && c->get_focusEnabled() && c->get_enabled()) return o;
    }
    return nullptr;
}

static InteractiveObject* interactiveTarget(Event* event) {
    return event ? dynamic_cast<InteractiveObject*>(event->target.get()) : nullptr;
}

void FocusManager::focusInHandler(Event* event) { currentFocus.reset(getTopLevelFocusTarget(interactiveTarget(event))); }

void FocusManager::onMouseDown(Event* event) {
    Object* f = getTopLevelFocusTarget(interactiveTarget(event));
    if (!f || f == currentFocus.lock().get()) return;
    // Text fields take the focus themselves (the kit's text field is not here yet).
    if (auto* c = dynamic_cast<IUIComponent*>(f)) c->setFocus();
}

void FocusManager::activateHandler(Event*) {
    Ref<Object> f = currentFocus.lock();
    if (auto* c = dynamic_cast<IUIComponent*>(f.get())) c->setFocus();
}

void FocusManager::mouseFocusChangeHandler(Event* event) {
    if (!event || event->isDefaultPrevented()) return;
    // The kit does not move the focus by itself: onMouseDown decides.
    event->preventDefault();
}

RT_REGISTER_CLASS(FocusManager, "org.zavevuzo.kivUI.managers.FocusManager", Object) {
    b.implements(IFocusManager::staticClass());
    b.field("_stage", &FocusManager::_stage);
    b.method("get_stage_", &FocusManager::get_stage_);
    b.method("set_stage_", &FocusManager::set_stage_);
    b.property("stage_", &FocusManager::get_stage_, &FocusManager::set_stage_);
    b.method("mouseFocusChangeHandler", &FocusManager::mouseFocusChangeHandler);
    b.readOnly("currentFocus", &FocusManager::get_currentFocus);
    b.method("onMouseDown", &FocusManager::onMouseDown);
    b.method("focusInHandler", &FocusManager::focusInHandler);
    b.method("getTopLevelFocusTarget", &FocusManager::getTopLevelFocusTarget);
    b.method("activateHandler", &FocusManager::activateHandler);
}
