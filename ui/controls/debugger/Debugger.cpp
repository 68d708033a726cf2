#include "ui/controls/debugger/Debugger.h"
#include "kit/display/KeyboardEvent.h"
#include "kit/display/MouseEvent.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"

Ref<Debugger> Debugger::_instance;

Debugger* Debugger::get_instance() {
    if (!_instance) _instance = make<Debugger>();
    return _instance.get();
}

void Debugger::initDebugger(Stage* stage) {
    set_mouseEnabled(false);
    set_mouseEnabledWhereTransparent(false);
    appStage.reset(stage);
    if (!stage) throwFault(Fault::NullObjectReference);
    stage->addEventListener(KeyboardEvent::KEY_DOWN, bindMethod(this, &Debugger::onKeyDown));
    addEventListener(MouseEvent::MOUSE_WHEEL, bindMethod(this, &Debugger::mouseEventHandler), true, 1000);
}

// The key map (F11 shows and closes the debugger) needs the debugger's window, which is
// built from the controls; until then no key does anything.
void Debugger::onKeyDown(Event*) {}

void Debugger::mouseEventHandler(Event* event) {
    auto* e = dynamic_cast<MouseEvent*>(event);
    if (!e || e->cancelable || e->eventPhase == Event::BUBBLING_PHASE) return;
    e->stopImmediatePropagation();
    auto copy = make<MouseEvent>(e->type, e->bubbles, true, e->localX, e->localY, e->relatedObject, e->ctrlKey,
                                 e->altKey, e->shiftKey, e->buttonDown, e->delta);
    if (Object* target = e->target.get()) target->callMethod("dispatchEvent", {Dynamic(copy)});
}

RT_REGISTER_CLASS(Debugger, "org.zavevuzo.kivUtils.Debugger", Group) {
    RT_ACCESSORS(appStage);
    b.staticField("_instance", &Debugger::_instance);
    b.staticMethod("get_instance", &Debugger::get_instance);
    b.staticProperty("instance", &Debugger::get_instance, nullptr);
    RT_METHOD(initDebugger);
    RT_METHOD(onKeyDown);
    RT_METHOD(mouseEventHandler);
}
