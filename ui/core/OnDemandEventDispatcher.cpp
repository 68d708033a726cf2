/*
 * Forwards each dispatcher call to an inner kit dispatcher once there is one, and otherwise gives
 * the answer of a dispatcher without listeners. Removing the last listener does not drop the inner
 * dispatcher.
 */
#include "ui/core/OnDemandEventDispatcher.h"
#include "runtime/ClassBuilder.h"

void OnDemandEventDispatcher::addEventListener(const String& type, const Ref<Function>& listener, bool useCapture,
                                               int priority, bool useWeakReference) {
    // Passing this makes events name the outer object as their target, not the inner helper.
    if (!_dispatcher) _dispatcher = make<EventDispatcher>(this);
    _dispatcher->addEventListener(type, listener, useCapture, priority, useWeakReference);
}

bool OnDemandEventDispatcher::dispatchEvent(const Ref<Event>& event) {
    // True means that nobody cancelled the event, which holds when nobody could hear it.
    return _dispatcher ? _dispatcher->dispatchEvent(event) : true;
}

bool OnDemandEventDispatcher::hasEventListener(const String& type) {
    return _dispatcher ? _dispatcher->hasEventListener(type) : false;
}

void OnDemandEventDispatcher::removeEventListener(const String& type, const Ref<Function>& listener, bool useCapture) {
    if (_dispatcher) _dispatcher->removeEventListener(type, listener, useCapture);
}

bool OnDemandEventDispatcher::willTrigger(const String& type) {
    return _dispatcher ? _dispatcher->willTrigger(type) : false;
}

namespace {
// Opens the protected field to its registration only.
struct FieldAccess : OnDemandEventDispatcher {
    using OnDemandEventDispatcher::_dispatcher;
};
}  // namespace

RT_REGISTER_CLASS(OnDemandEventDispatcher, "org.zavevuzo.kivUI.utils.OnDemandEventDispatcher", Object) {
    // The using-declaration in FieldAccess makes the protected member nameable here; the pointer
    // still belongs to OnDemandEventDispatcher, so it fits that class's registration.
    b.field("_dispatcher", &FieldAccess::_dispatcher);
    b.method("addEventListener", &OnDemandEventDispatcher::addEventListener,
             {Dynamic(false), Dynamic(0), Dynamic(false)});
    RT_METHOD(dispatchEvent);
    RT_METHOD(hasEventListener);
    RT_METHOD(removeEventListener, {Dynamic(false)});
    RT_METHOD(willTrigger);
}
