#pragma once
// The writing side of an HTTP load. Used on the main thread only. The first outcome wins:
// completing or failing a settled promise does nothing, and nothing is reported after it.
#include "kit/app/HTTPFuture.h"

class HTTPPromise : public Object {
    RT_CLASS(HTTPPromise)
public:
    HTTPPromise();

    const Ref<HTTPFuture>& future() const { return _future; }
    bool isComplete() const { return _future->isComplete(); }
    bool isFailed() const { return _future->isFailed(); }
    bool isSettled() const { return isComplete() || isFailed(); }

    void complete(const Dynamic& value);
    void fail(const String& error, int code = 0);
    void progress(double loaded, double total);
    // The transfer has started on a worker.
    void started();
    // Streamed body bytes (see HTTPFuture::onData).
    void data(std::vector<uint8_t>& chunk);

private:
    Ref<HTTPFuture> _future;
};
