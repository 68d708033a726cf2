#pragma once
// One deferred validation pass, for objects that record changes and do the work once:
// schedule() asks for the owner's validation method at the next "enterFrame" of a target
// or, when a stage is given, at the target's "render" (the stage is invalidated so that
// one comes), whichever is first; finish() drops both listeners when the pass runs.
// The pending flag is the owner's own reflected field.
#include "runtime/Function.h"

class EventDispatcher;
class Stage;

class DeferredValidation {
public:
    explicit DeferredValidation(bool& pending) : _pending(pending) {}
    DeferredValidation(const DeferredValidation&) = delete;
    DeferredValidation& operator=(const DeferredValidation&) = delete;

    // Nothing when a pass is pending already; listener is the bound validation method.
    void schedule(EventDispatcher* target, Stage* stage, const Ref<Function>& listener);
    // Drops the listeners; the owner clears the flag when its pass is done.
    void finish();

private:
    bool& _pending;
    WeakRef<Object> _target;
    Ref<Function> _listener;  // weakened: the owner's listener never keeps it alive
};
