/*
 * Attaches one listener to a target's frame and render events and detaches it again through weakly
 * held references.
 */
#include "ui/core/DeferredValidation.h"
#include "kit/display/Stage.h"

void DeferredValidation::schedule(EventDispatcher* target, Stage* stage, const Ref<Function>& listener) {
    if (_pending) return;
    _pending = true;
    _target.reset(target);
    _listener = listener->weakened();
    target->addEventListener(Event::ENTER_FRAME, listener);
    if (stage) {
        target->addEventListener(Event::RENDER, listener);
        stage->invalidate();
    }
}

// Leaves _pending set, so schedule() calls made during the pass return early until the owner
// clears the flag.
void DeferredValidation::finish() {
    Ref<Object> target = _target.lock();
    auto* dispatcher = dynamic_cast<EventDispatcher*>(target.get());
    if (dispatcher && _listener) {
        dispatcher->removeEventListener(Event::ENTER_FRAME, _listener);
        dispatcher->removeEventListener(Event::RENDER, _listener);
    }
    _target.reset(nullptr);
    _listener = nullptr;
}
