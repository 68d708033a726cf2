/*
 * Drives an HTTPFuture from the producing side: start, progress and data reports go to its
 * listeners until complete or fail settles it. Settling stores the outcome first, then drops every
 * listener list, so captured objects are released.
 */
#include "kit/app/HTTPPromise.h"
#include "runtime/ClassBuilder.h"

HTTPPromise::HTTPPromise() : _future(make<HTTPFuture>()) {}

void HTTPPromise::complete(const Dynamic& value) {
    if (isSettled()) return;
    // This reference keeps the future alive while its listeners run.
    Ref<HTTPFuture> f = _future;
    f->_state = HTTPFuture::State::Complete;
    f->_value = value;
    // With the state already set and the list moved out, a listener that completes or fails the
    // promise again has no effect on this loop.
    auto listeners = std::move(f->_onComplete);
    f->_onError.clear();
    f->_onProgress.clear();
    f->_onStart.clear();
    f->_onData.clear();
    for (auto& l : listeners) l(f->_value);
}

void HTTPPromise::fail(const String& error, int code) {
    if (isSettled()) return;
    Ref<HTTPFuture> f = _future;
    f->_state = HTTPFuture::State::Failed;
    f->_error = error;
    f->_errorCode = code;
    auto listeners = std::move(f->_onError);
    f->_onComplete.clear();
    f->_onProgress.clear();
    f->_onStart.clear();
    f->_onData.clear();
    for (auto& l : listeners) l(f->_error, f->_errorCode);
}

void HTTPPromise::progress(double loaded, double total) {
    if (isSettled()) return;
    Ref<HTTPFuture> f = _future;
    // Copied: a listener may add another.
    auto listeners = f->_onProgress;
    for (auto& l : listeners) {
        // An earlier listener may have settled the load, after which no more progress may be
        // reported.
        if (isSettled()) return;
        l(loaded, total);
    }
}

void HTTPPromise::started() {
    if (isSettled()) return;
    Ref<HTTPFuture> f = _future;
    auto listeners = f->_onStart;
    for (auto& l : listeners) l();
}

void HTTPPromise::data(std::vector<uint8_t>& chunk) {
    if (isSettled()) return;
    Ref<HTTPFuture> f = _future;
    // Listeners share one chunk in turn, so if one moves the bytes out, those after it see what is
    // left.
    auto listeners = f->_onData;
    for (auto& l : listeners) l(chunk);
}

RT_REGISTER_CLASS(HTTPPromise, "kit.app.HTTPPromise", Object) {
    RT_METHOD(isComplete);
    RT_METHOD(isFailed);
}
