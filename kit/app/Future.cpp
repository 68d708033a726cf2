/*
 * Runs a piece of work, turns its result or exception into a state and a value, and hands both to
 * settle, which stores them and calls the matching listeners. Asynchronous work runs in the pool
 * and posts its settling to the main thread; synchronous work settles before withWork returns.
 * State and listener lists have no lock, so listeners must be added on the thread that settles.
 */
#include "kit/app/Future.h"
#include "kit/app/WorkerPool.h"
#include "kit/display/Error.h"
#include "kit/utils/MainThreadQueue.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"

Future::Future() = default;

void Future::runJob(const Ref<Future>& f, const Work& work, bool post) {
    State s;
    Dynamic v;
    try {
        v = work();
        s = State::Complete;
    } catch (const DynamicException& e) {
        // The thrown value reaches listeners unchanged, while other exceptions are wrapped in an
        // Error.
        v = e.value();
        s = State::Error;
    } catch (const std::exception& e) {
        v = Dynamic(make<Error>(e.what()));
        s = State::Error;
    } catch (...) {
        v = Dynamic(make<Error>("unknown failure in a background job"));
        s = State::Error;
    }
    // The closure holds a reference to the future, so it lives until it is settled even if the
    // caller has dropped it.
    if (post) MainThreadQueue::post([f, s, v] { f->settle(s, v); });
    else f->settle(s, v);
}

Ref<Future> Future::withWork(Work work, bool async) {
    auto f = make<Future>();
    if (!work) {
        // Settled before the caller sees the future, so a failure listener added afterwards is
        // called at once.
        f->settle(State::Error, Dynamic(make<Error>("no work given")));
        return f;
    }
    if (async) WorkerPool::run([f, work = std::move(work)] { runJob(f, work, true); });
    else runJob(f, work, false);
    return f;
}

Ref<Future> Future::withFunction(const Ref<Function>& fn, bool async) {
    if (!fn) throwFault(Fault::NullFunctionPointer);
    return withWork([fn] { return fn->call({}); }, async);
}

void Future::settle(State s, const Dynamic& v) {
    // The first outcome stands; a later one is ignored.
    if (_state != State::Pending) return;
    _state = s;
    (s == State::Complete ? _value : _error) = v;
    // The list is moved out because a listener may call onComplete or onError on this future while
    // the loop runs. Clearing both lists also frees whatever the unused listeners captured.
    auto listeners = std::move(s == State::Complete ? _complete : _fail);
    _complete.clear();
    _fail.clear();
    for (auto& l : listeners) l(v);
}

Ref<Future> Future::onComplete(std::function<void(const Dynamic&)> listener) {
    // A listener for the outcome that did not happen is dropped, as it could never be called.
    if (_state == State::Complete) listener(_value);
    else if (_state == State::Pending) _complete.push_back(std::move(listener));
    return Ref<Future>(this);
}

Ref<Future> Future::onError(std::function<void(const Dynamic&)> listener) {
    if (_state == State::Error) listener(_error);
    else if (_state == State::Pending) _fail.push_back(std::move(listener));
    return Ref<Future>(this);
}

Ref<Future> Future::onComplete(const Ref<Function>& listener) {
    if (!listener) return Ref<Future>(this);
    return onComplete([listener](const Dynamic& v) { listener->call({v}); });
}

Ref<Future> Future::onError(const Ref<Function>& listener) {
    if (!listener) return Ref<Future>(this);
    return onError([listener](const Dynamic& v) { listener->call({v}); });
}

RT_REGISTER_CLASS(Future, "kit.app.Future", Object) {
    RT_PROP_ONLY_READONLY(isComplete);
    RT_PROP_ONLY_READONLY(isError);
    RT_PROP_ONLY_READONLY(value);
    RT_PROP_ONLY_READONLY(error);
    b.methodRaw("onComplete", [](Future* f, const DynArgs& a) {
        return Dynamic(f->onComplete(a.empty() ? Ref<Function>() : Ref<Function>(a[0].asFunction())));
    });
    b.methodRaw("onError", [](Future* f, const DynArgs& a) {
        return Dynamic(f->onError(a.empty() ? Ref<Function>() : Ref<Function>(a[0].asFunction())));
    });
    // Reflection sees the function-value form under the name withWork.
    b.staticMethod("withWork", &Future::withFunction, {Dynamic(true)});
}
