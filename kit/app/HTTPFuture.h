#pragma once
// The reading side of an HTTP load: settles once, on the main thread, with a value
// (a ByteArray for binary loads, a String for text loads) or an error text, and reports
// progress until then. Listeners added after settling are not called.
#include <cstdint>
#include <functional>
#include <vector>
#include "runtime/Dynamic.h"

class HTTPFuture : public Object {
    RT_CLASS(HTTPFuture)
public:
    using CompleteFn = std::function<void(const Dynamic& value)>;
    // code: libcurl's error code when the transfer failed there, else 0.
    using ErrorFn = std::function<void(const String& error, int code)>;
    using ProgressFn = std::function<void(double loaded, double total)>;
    using StartFn = std::function<void()>;
    // Body bytes as they arrive, for streamed loads; handed over (the listener may move them).
    using DataFn = std::function<void(std::vector<uint8_t>& chunk)>;

    bool isComplete() const { return _state == State::Complete; }
    bool isFailed() const { return _state == State::Failed; }
    const Dynamic& value() const { return _value; }
    const String& error() const { return _error; }
    int errorCode() const { return _errorCode; }

    void onComplete(CompleteFn fn) { _onComplete.push_back(std::move(fn)); }
    void onError(ErrorFn fn) { _onError.push_back(std::move(fn)); }
    void onProgress(ProgressFn fn) { _onProgress.push_back(std::move(fn)); }
    void onStart(StartFn fn) { _onStart.push_back(std::move(fn)); }
    void onData(DataFn fn) { _onData.push_back(std::move(fn)); }

private:
    friend class HTTPPromise;
    enum class State : uint8_t { Pending, Complete, Failed };
    State _state = State::Pending;
    Dynamic _value;
    String _error;
    int _errorCode = 0;
    std::vector<CompleteFn> _onComplete;
    std::vector<ErrorFn> _onError;
    std::vector<ProgressFn> _onProgress;
    std::vector<StartFn> _onStart;
    std::vector<DataFn> _onData;
};
