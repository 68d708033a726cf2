/*
 * Collects components that need validating in three depth-ordered queues and works them off in
 * cycles started by stage events. An invalidate call queues a client and attaches the stage
 * listeners if no cycle is scheduled; the callback detaches them and runs the passes. Validated
 * clients gather in a fourth queue and hear of completion once no phase is dirty. A pass may dirty
 * an earlier phase, which leads to another cycle, while validateClient repeats rounds of its own
 * for one subtree. The phase flags must follow the queues, and listenersAttached decides whether
 * an invalidation schedules anything.
 */
#include "ui/managers/LayoutManager.h"
#include "kit/display/DisplayObjectContainer.h"
#include "kit/display/KitState.h"
#include "kit/events/UncaughtErrorEvent.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "ui/core/KivGlobals.h"
#include "ui/events/UIEvent.h"

namespace {
ILayoutManagerClient* asClient(Object* o) { return dynamic_cast<ILayoutManagerClient*>(o); }
Object* asObject(ILayoutManagerClient* c) { return dynamic_cast<Object*>(c); }
// Without a stage this throws, so attachListeners leaves before it sets listenersAttached.
Stage* stageOrFault() {
    Stage* s = KivGlobals::get_stage();
    if (!s) throwFault(Fault::NullObjectReference);
    return s;
}
}  // namespace

LayoutManager::LayoutManager()
    : updateCompleteQueue(make<DepthQueue>()),
      invalidatePropertiesQueue(make<DepthQueue>()),
      invalidateSizeQueue(make<DepthQueue>()),
      invalidateDisplayListQueue(make<DepthQueue>()) {}

// ---- Invalidation ----

void LayoutManager::invalidateProperties(ILayoutManagerClient* client) {
    KIT_ASSERT_MAIN_THREAD();
    if (!client) return;
    if (!invalidatePropertiesFlag) {
        invalidatePropertiesFlag = true;
        if (!listenersAttached) attachListeners();
    }
    // Matters only while validateClient runs. With targetLevel 3, a client at level 5 raises the
    // flag and one at level 2 does not; with no such call running, targetLevel is INT_MAX, above
    // ordinary levels.
    if (targetLevel <= client->get_nestLevel()) invalidateClientPropertiesFlag = true;
    invalidatePropertiesQueue->insert(asObject(client));
}

void LayoutManager::invalidateSize(ILayoutManagerClient* client) {
    KIT_ASSERT_MAIN_THREAD();
    if (!client) return;
    if (!invalidateSizeFlag) {
        invalidateSizeFlag = true;
        if (!listenersAttached) attachListeners();
    }
    if (targetLevel <= client->get_nestLevel()) invalidateClientSizeFlag = true;
    invalidateSizeQueue->insert(asObject(client));
}

void LayoutManager::invalidateDisplayList(ILayoutManagerClient* client) {
    KIT_ASSERT_MAIN_THREAD();
    if (!client) return;
    if (!invalidateDisplayListFlag) {
        invalidateDisplayListFlag = true;
        if (!listenersAttached) attachListeners();
    }
    // No client flag is needed for this phase: the display-list loop in validateClient comes last
    // and picks up requeued clients by itself.
    invalidateDisplayListQueue->insert(asObject(client));
}

// ---- Scheduling ----

void LayoutManager::attachListeners() {
    Stage* stage = stageOrFault();
    Ref<Function> cb = bindMethod(this, &LayoutManager::doPhasedInstantiationCallBack);
    // Whichever event comes first starts the cycle, and the callback then removes both listeners.
    // The stage is invalidated below because it sends a render event only on request.
    stage->addEventListener(Event::ENTER_FRAME, cb);
    stage->addEventListener(Event::RENDER, cb);
    stage->invalidate();
    listenersAttached = true;
}

void LayoutManager::removeListenersFrom(Stage* stage) {
    // The flag stays set afterwards, so later invalidations would queue clients without scheduling
    // a cycle. Use this only on a manager that is being given up.
    if (!listenersAttached) return;
    Ref<Function> cb = bindMethod(this, &LayoutManager::doPhasedInstantiationCallBack);
    stage->removeEventListener(Event::ENTER_FRAME, cb);
    stage->removeEventListener(Event::RENDER, cb);
}

void LayoutManager::doPhasedInstantiationCallBack(Event*) {
    Stage* stage = stageOrFault();
    Ref<Function> cb = bindMethod(this, &LayoutManager::doPhasedInstantiationCallBack);
    // Both listeners go before the work starts, so the second event does not run the same cycle
    // again. listenersAttached stays true during the passes, which keeps invalidations made by
    // clients from attaching listeners midway; doPhasedInstantiation settles the flag at the end.
    stage->removeEventListener(Event::ENTER_FRAME, cb);
    stage->removeEventListener(Event::RENDER, cb);
    try {
        doPhasedInstantiation();
    } catch (const DynamicException& e) {
        // Must come before the rethrow or the report: the listeners are off but listenersAttached
        // is still true, and in that state no later invalidation would attach them again.
        restoreScheduling();
        if (!KivGlobals::catchCallLaterExceptions) throw;
        stage->dispatchEvent(make<UncaughtErrorEvent>("callLaterError", false, true,
                                                      Dynamic(KivGlobals::errorStackText(e.value()))));
    } catch (...) {
        // Exceptions of other types carry no dynamic value to describe, so the error event goes
        // out with an empty text.
        restoreScheduling();
        if (!KivGlobals::catchCallLaterExceptions) throw;
        stage->dispatchEvent(make<UncaughtErrorEvent>("callLaterError", false, true, Dynamic("")));
    }
}

// The client that threw had already left its queue, so it is not retried for that phase; the
// clients behind it are still queued and get a new cycle. listenersAttached is cleared first
// because attachListeners sets it again only if work is left.
void LayoutManager::restoreScheduling() {
    invalidatePropertiesFlag = !invalidatePropertiesQueue->isEmpty();
    invalidateSizeFlag = !invalidateSizeQueue->isEmpty();
    invalidateDisplayListFlag = !invalidateDisplayListQueue->isEmpty();
    invalidateClientPropertiesFlag = invalidateClientSizeFlag = false;
    listenersAttached = false;
    if (invalidatePropertiesFlag || invalidateSizeFlag || invalidateDisplayListFlag) attachListeners();
}

void LayoutManager::completeClient(ILayoutManagerClient* client) {
    // Set before the event goes out, so that the client's listeners find it initialized.
    if (!client->get_initialized()) client->set_initialized(true);
    if (client->hasEventListener(UIEvent::UPDATE_COMPLETE))
        client->dispatchEvent(make<UIEvent>(UIEvent::UPDATE_COMPLETE, false, false));
    // Cleared last: if a listener validates this client again, markValidated finds the flag set
    // and does not enter the client a second time.
    client->set_updateCompletePendingFlag(false);
}

void LayoutManager::doPhasedInstantiation() {
    KIT_ASSERT_MAIN_THREAD();
    if (invalidatePropertiesFlag) validateProperties();
    if (invalidateSizeFlag) validateSize();
    if (invalidateDisplayListFlag) validateDisplayList();
    // True when a pass dirtied a phase that had already run, for example a size validation that
    // invalidated properties. Completion then waits, and the validated clients stay in
    // updateCompleteQueue for the next cycle.
    if (invalidatePropertiesFlag || invalidateSizeFlag || invalidateDisplayListFlag) {
        attachListeners();
        return;
    }
    // Cleared before the completion events, so that a listener which invalidates something
    // schedules a fresh cycle.
    listenersAttached = false;
    while (Ref<Object> obj = updateCompleteQueue->pop()) {
        if (ILayoutManagerClient* c = asClient(obj.get())) completeClient(c);
    }
    dispatchEvent(make<UIEvent>(UIEvent::UPDATE_COMPLETE, false, false));
}

// ---- The three passes ----

void LayoutManager::markValidated(Object* obj, ILayoutManagerClient* client) {
    // A client that goes through all three phases is entered by the first one; the other two find
    // the flag set. completeClient clears it.
    if (!client->get_updateCompletePendingFlag()) {
        updateCompleteQueue->insert(obj);
        client->set_updateCompletePendingFlag(true);
    }
}

void LayoutManager::validateQueued(Object* obj, Phase phase) {
    ILayoutManagerClient* c = asClient(obj);
    // Taken off the display list since it queued itself: nothing to validate.
    if (!c || !c->get_parent()) return;
    switch (phase) {
    case Phase::Properties: c->validateProperties(); break;
    case Phase::Size: c->validateSize(); break;
    case Phase::DisplayList: c->validateDisplayList(); break;
    }
    // Reached only when the phase returned normally: a client that was skipped above or that threw
    // is not entered for completion by this phase.
    markValidated(obj, c);
}

// The client flags compare nest levels only, so a client in another branch can raise them too.
// This confirms that the target's own subtree is affected, by taking a match out of the queue and
// putting it back; the local reference keeps it alive in between.
bool LayoutManager::stillQueued(DepthQueue& queue, Object* target, bool smallest) {
    Ref<Object> again = smallest ? queue.removeSmallestChild(target) : queue.removeLargestChild(target);
    if (!again) return false;
    queue.insert(again.get());
    return true;
}

// Clients queued while the pass runs are taken by the same loop. The flag stays true until the
// queue is empty, so such calls do not try to schedule again.
void LayoutManager::validateProperties() {
    while (Ref<Object> obj = invalidatePropertiesQueue->shift()) validateQueued(obj.get(), Phase::Properties);
    if (invalidatePropertiesQueue->isEmpty()) invalidatePropertiesFlag = false;
}

// Runs from the deepest client up, so that children are measured before the parents that depend on
// their sizes.
void LayoutManager::validateSize() {
    while (Ref<Object> obj = invalidateSizeQueue->pop()) validateQueued(obj.get(), Phase::Size);
    if (invalidateSizeQueue->isEmpty()) invalidateSizeFlag = false;
}

void LayoutManager::validateDisplayList() {
    while (Ref<Object> obj = invalidateDisplayListQueue->shift()) validateQueued(obj.get(), Phase::DisplayList);
    if (invalidateDisplayListQueue->isEmpty()) invalidateDisplayListFlag = false;
}

// ---- At once ----

void LayoutManager::validateNow() {
    // The cap ends layouts that never settle: if each size pass dirties properties again, the loop
    // stops after 100 cycles and the next one stays scheduled on the stage.
    int cycles = 0;
    while (listenersAttached && cycles++ < 100) doPhasedInstantiationCallBack(nullptr);
}

void LayoutManager::validateClient(ILayoutManagerClient* target, bool skipDisplayList) {
    KIT_ASSERT_MAIN_THREAD();
    Object* t = asObject(target);
    if (!t) return;
    // Validation can run code that drops the target, so it is held until the method returns.
    Ref<Object> keep(t);
    int oldTargetLevel = targetLevel;
    // A nested call keeps the outer level: with an outer target at level 3 and an inner one at
    // level 5, targetLevel stays 3, so the outer call still notices changes at level 4.
    if (targetLevel == INT_MAX) targetLevel = target->get_nestLevel();
    try {
        bool done = false;
        while (!done) {
            done = true;
            while (Ref<Object> obj = invalidatePropertiesQueue->removeSmallestChild(t))
                validateQueued(obj.get(), Phase::Properties);
            // Clients outside the target's subtree may still be queued. The flag then stays set,
            // and the scheduled cycle handles them.
            if (invalidatePropertiesQueue->isEmpty()) invalidatePropertiesFlag = false;
            invalidateClientPropertiesFlag = false;

            while (Ref<Object> obj = invalidateSizeQueue->removeLargestChild(t)) {
                validateQueued(obj.get(), Phase::Size);
                // A size validation that dirtied properties in the subtree ends this loop and asks
                // for another round. The display-list loop below still runs before that round
                // starts.
                if (invalidateClientPropertiesFlag && stillQueued(*invalidatePropertiesQueue, t, true)) {
                    done = false;
                    break;
                }
            }
            if (invalidateSizeQueue->isEmpty()) invalidateSizeFlag = false;
            invalidateClientPropertiesFlag = false;
            invalidateClientSizeFlag = false;

            if (!skipDisplayList) {
                while (Ref<Object> obj = invalidateDisplayListQueue->removeSmallestChild(t)) {
                    validateQueued(obj.get(), Phase::DisplayList);
                    // Properties or sizes that became dirty again go first, so the remaining
                    // display lists wait for the next round.
                    if ((invalidateClientPropertiesFlag && stillQueued(*invalidatePropertiesQueue, t, true)) ||
                        (invalidateClientSizeFlag && stillQueued(*invalidateSizeQueue, t, false))) {
                        done = false;
                        break;
                    }
                }
                if (invalidateDisplayListQueue->isEmpty()) invalidateDisplayListFlag = false;
            }
        }
    } catch (...) {
        // An outer call keeps its level; the outermost one gives it back.
        if (oldTargetLevel == INT_MAX) targetLevel = INT_MAX;
        invalidateClientPropertiesFlag = invalidateClientSizeFlag = false;
        throw;
    }
    // Only the outermost call resets the level and sends completions. With skipDisplayList the
    // clients stay in updateCompleteQueue, since their update is not finished yet.
    if (oldTargetLevel == INT_MAX) {
        targetLevel = INT_MAX;
        if (!skipDisplayList) {
            while (Ref<Object> obj = updateCompleteQueue->removeLargestChild(t)) {
                if (ILayoutManagerClient* c = asClient(obj.get())) completeClient(c);
            }
        }
    }
}

// A missing argument or an object that is not a layout client becomes null, which the methods
// called with it ignore.
static ILayoutManagerClient* clientArg(const DynArgs& a, size_t i) {
    return i < a.size() ? asClient(a[i].asObject()) : nullptr;
}

RT_REGISTER_CLASS(LayoutManager, "org.zavevuzo.kivUI.managers.LayoutManager", EventDispatcher) {
    RT_FIELD(targetLevel);
    RT_FIELD(updateCompleteQueue);
    RT_FIELD(invalidatePropertiesFlag);
    RT_FIELD(invalidateClientPropertiesFlag);
    RT_FIELD(invalidatePropertiesQueue);
    RT_FIELD(invalidateSizeFlag);
    RT_FIELD(invalidateClientSizeFlag);
    RT_FIELD(invalidateSizeQueue);
    RT_FIELD(invalidateDisplayListFlag);
    RT_FIELD(invalidateDisplayListQueue);
    RT_FIELD(listenersAttached);
    b.methodRaw("invalidateProperties", [](LayoutManager* m, const DynArgs& a) {
        m->invalidateProperties(clientArg(a, 0));
        return Dynamic();
    });
    b.methodRaw("invalidateSize", [](LayoutManager* m, const DynArgs& a) {
        m->invalidateSize(clientArg(a, 0));
        return Dynamic();
    });
    b.methodRaw("invalidateDisplayList", [](LayoutManager* m, const DynArgs& a) {
        m->invalidateDisplayList(clientArg(a, 0));
        return Dynamic();
    });
    b.methodRaw("validateClient", [](LayoutManager* m, const DynArgs& a) {
        m->validateClient(clientArg(a, 0), a.size() > 1 && a[1].toBool());
        return Dynamic();
    });
    RT_METHOD(validateNow);
    RT_METHOD(validateProperties);
    RT_METHOD(validateSize);
    RT_METHOD(validateDisplayList);
    RT_METHOD(attachListeners);
    RT_METHOD(doPhasedInstantiationCallBack);
    RT_METHOD(doPhasedInstantiation);
}
