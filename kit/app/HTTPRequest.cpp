/*
 * Forwards each load to a NativeHTTPRequest created with the request and kept for its lifetime.
 * The native object is given a pointer back to its owner, which the destructor resets.
 */
#include "kit/app/HTTPRequest.h"
#include "platform/NativeHTTPRequest.h"
#include "runtime/ClassBuilder.h"

// Read when a request is constructed, so a change affects only requests created afterwards.
int HTTPRequest::defaultTimeout = 30000;

HTTPRequest::HTTPRequest() : _native(make<NativeHTTPRequest>()) { _native->init(this); }

// A running load keeps the client alive; it must not reach back into a dead owner.
HTTPRequest::~HTTPRequest() { _native->init(nullptr); }

Ref<HTTPFuture> HTTPRequest::loadData(const String& uri, bool binary) { return _native->loadData(uri, binary); }
Ref<HTTPFuture> HTTPRequest::loadText(const String& uri) { return _native->loadText(uri); }
Ref<HTTPFuture> HTTPRequest::loadStream(const String& uri) { return _native->loadStream(uri); }
void HTTPRequest::cancel() { _native->cancel(); }

RT_REGISTER_CLASS(HTTPRequest, "kit.app.HTTPRequest", Object) {
    RT_FIELD(method);
    RT_FIELD(followRedirects);
    RT_FIELD(enableResponseHeaders);
    RT_FIELD(withCredentials);
    RT_FIELD(timeout);
    RT_FIELD(responseStatus);
    RT_METHOD(cancel);
}
