/*
 * Queues method calls and runs them from one callback that serves both the shape's own frame event
 * and the stage's render event. callLater attaches the listeners on demand, and each completed
 * pass detaches those that no queued call needs. The two listen flags must match the listeners
 * attached, since they alone decide whether one is added or removed.
 */
#include "ui/core/DelayCall.h"
#include "kit/events/UncaughtErrorEvent.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "ui/core/KivGlobals.h"
#include "ui/core/StaticReset.h"

Ref<DelayCall> DelayCall::_instance;
UI_STATIC_RESET(DelayCall::_instance);

DelayCall* DelayCall::getInstance() {
    if (!_instance) _instance = make<DelayCall>();
    return _instance.get();
}

void DelayCall::callLater(const Ref<Function>& method, const Ref<Array>& args, int delayFrames) {
    // Only a delay of exactly 0 marks the call for "render".
    auto element = make<MethodQueueElement>(method, args, delayFrames, delayFrames == 0);
    methodQueue.push_back(element);
    if (!listenForEnterFrame) {
        addEventListener(Event::ENTER_FRAME, bindMethod(this, &DelayCall::onCallBack));
        listenForEnterFrame = true;
    }
    Stage* stage = KivGlobals::get_stage();
    // Without a stage an undelayed call still runs, at the next "enterFrame".
    if (element->onRender && !listenForRender && stage) {
        // Below the layout manager's "render" listener: validation comes first.
        stage->addEventListener(Event::RENDER, bindMethod(this, &DelayCall::onCallBack), false, -1000);
        stage->invalidate();
        listenForRender = true;
    }
}

void DelayCall::onCallBack(Event* event) {
    if (!KivGlobals::catchCallLaterExceptions) {
        doCallBackFunction(event);
        return;
    }
    // The guard spans the whole pass: a throwing method ends it, and the calls not yet visited
    // wait for the next event.
    try {
        doCallBackFunction(event);
    } catch (const DynamicException& e) {
        if (Stage* stage = KivGlobals::get_stage())
            stage->dispatchEvent(make<UncaughtErrorEvent>("callLaterError", false, true,
                                                          Dynamic(KivGlobals::errorStackText(e.value()))));
    }
}

void DelayCall::doCallBackFunction(Event* event) {
    // A called method may drop the last reference to this queue.
    KeepAlive keep(this);
    bool isRender = event && event->type == Event::RENDER;
    // Newest first; calls queued meanwhile wait behind the visited positions.
    for (size_t i = methodQueue.size(); i-- > 0;) {
        Ref<MethodQueueElement> e = methodQueue[i];
        if (isRender && !e->onRender) continue;
        // A delay of 2 drops to 1 at the first "enterFrame" and to 0 at the second, where the call
        // runs. Render passes skip such entries above, so they never shorten a delay.
        if (!e->onRender) --e->delayFrames;
        if (e->delayFrames <= 0) {
            // Removed before it is called, so that neither an exception nor a pass started from
            // within the method runs it twice. The local reference e keeps the element alive.
            methodQueue.erase(methodQueue.begin() + long(i));
            if (!e->method) throwFault(Fault::NullFunctionPointer);
            e->method->call(e->args ? e->args->items : DynArgs{});
        }
    }
    if (listenForRender) {
        // A method may have queued another undelayed call during this pass; the listener then
        // stays.
        bool waiting = false;
        for (const auto& e : methodQueue) waiting = waiting || e->onRender;
        if (!waiting) {
            if (Stage* stage = KivGlobals::get_stage())
                stage->removeEventListener(Event::RENDER, bindMethod(this, &DelayCall::onCallBack));
            listenForRender = false;
        }
    }
    if (methodQueue.empty() && listenForEnterFrame) {
        removeEventListener(Event::ENTER_FRAME, bindMethod(this, &DelayCall::onCallBack));
        listenForEnterFrame = false;
    }
}

// Each read builds a new vector, so adding to it leaves the queue alone, but its elements are the
// queue's own.
Ref<VectorObject> DelayCall::get_methodQueue() const {
    auto v = make<VectorObject>();
    for (const auto& e : methodQueue) v->push(Dynamic(e));
    return v;
}

RT_REGISTER_CLASS(DelayCall, "org.zavevuzo.kivUI.utils.DelayCall", Shape) {
    b.staticField("_instance", &DelayCall::_instance);
    b.staticMethod("getInstance", &DelayCall::getInstance);
    RT_GETTER(methodQueue);
    RT_FIELD(listenForEnterFrame);
    RT_FIELD(listenForRender);
    RT_METHOD(callLater, {Dynamic(0)});
    RT_METHOD(onCallBack);
    RT_METHOD(doCallBackFunction);
}
