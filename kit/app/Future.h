#pragma once
// A background job's outcome. The work function runs on the worker pool (or at once
// when not asynchronous); its result or the value it threw reaches the completion or
// failure listeners on the main thread, through MainThreadQueue, after every value the
// job posted there before it ended. A listener added after the outcome is known is
// called at once.
#include <functional>
#include <vector>
#include "runtime/Function.h"

class Future : public Object {
    RT_CLASS(Future)
public:
    using Work = std::function<Dynamic()>;

    Future();
    static Ref<Future> withWork(Work work, bool async = true);
    // The same with a function value (reflection).
    static Ref<Future> withFunction(const Ref<Function>& work, bool async);

    bool get_isComplete() const { return _state == State::Complete; }
    bool get_isError() const { return _state == State::Error; }
    Dynamic get_value() const { return _value; }
    Dynamic get_error() const { return _error; }

    // Listeners get the result (completion) or the thrown value (failure).
    Ref<Future> onComplete(const Ref<Function>& listener);
    Ref<Future> onError(const Ref<Function>& listener);
    // Typed forms for kit code.
    Ref<Future> onComplete(std::function<void(const Dynamic&)> listener);
    Ref<Future> onError(std::function<void(const Dynamic&)> listener);

private:
    enum class State { Pending, Complete, Error };
    void settle(State s, const Dynamic& v);
    static void runJob(const Ref<Future>& f, const Work& work, bool post);
    State _state = State::Pending;
    Dynamic _value, _error;
    std::vector<std::function<void(const Dynamic&)>> _complete, _fail;
};
