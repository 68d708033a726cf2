/*
 * Loads a URL as text, binary data or form variables and reports progress through events. load()
 * starts a request and attaches listeners, which store the results in the loader's fields before
 * the matching event goes out. Each load takes a number from a counter that close() also advances,
 * and a listener whose number is out of date does nothing. This lets a loader be reused or closed
 * at any moment, even from inside one of its own event handlers.
 */
#include "kit/net/URLLoader.h"

#include "kit/app/HTTPRequest.h"
#include "kit/utils/ByteArray.h"
#include "kit/display/Error.h"
#include "kit/events/HTTPStatusEvent.h"
#include "kit/events/IOErrorEvent.h"
#include "kit/events/ProgressEvent.h"
#include "kit/events/SecurityErrorEvent.h"
#include "kit/net/URLLoaderDataFormat.h"
#include "kit/net/URLRequest.h"
#include "kit/net/URLRequestHeader.h"
#include "kit/net/URLVariables.h"
#include "platform/NativeHTTPRequest.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"

namespace {
// libcurl's codes for a refused request: a scheme other than http and https (also
// after a redirect), and a server certificate that did not verify.
constexpr int kUnsupportedProtocol = 1;
constexpr int kPeerFailedVerification = 60;
}  // namespace

// A null request leaves the loader idle until load() is called.
URLLoader::URLLoader(URLRequest* request) {
    if (request) load(request);
}

bool URLLoader::isWebAddress(const String& uri) {
    return uri.find("http://") != String::npos || uri.find("https://") != String::npos;
}

void URLLoader::dispatchStatus(EventDispatcher* target, HTTPRequest* request, const String& uri) {
    // Other kinds of address get no status event.
    if (!isWebAddress(uri)) return;
    auto e = make<HTTPStatusEvent>(HTTPStatusEvent::HTTP_STATUS, false, false, request->responseStatus);
    e->responseURL = uri;
    for (auto& h : request->responseHeaders) e->responseHeaders->push(Dynamic(make<URLRequestHeader>(h.name, h.value)));
    target->dispatchEvent(e);
}

// The code only picks the event type: 1 and 60 give a security error, and another code such as 28
// an I/O error. The event carries the fixed error number of its type, not this code.
void URLLoader::dispatchFailure(EventDispatcher* target, const String& error, int code) {
    if (code == kUnsupportedProtocol || code == kPeerFailedVerification)
        target->dispatchEvent(make<SecurityErrorEvent>(SecurityErrorEvent::SECURITY_ERROR, false, false, error, SECURITY_ERROR));
    else
        target->dispatchEvent(make<IOErrorEvent>(IOErrorEvent::IO_ERROR, false, false, error, STREAM_ERROR));
}

void URLLoader::load(URLRequest* request) {
    if (!request) throwFault(Fault::NullObjectReference);
    // Aborts a running load and makes its listeners stale before the state is reset.
    close();
    String uri;
    Ref<HTTPRequest> http = request->toHTTPRequest(uri);
    _request = http;
    bytesLoaded = bytesTotal = 0;
    // If the counter stood at 4, close() made it 5 and this load gets 6, so listeners still
    // holding 4 return at once.
    uint32_t id = ++_loadId;
    // Copied so that changing dataFormat during the load does not affect how this result is read.
    String format = dataFormat;
    bool binary = format == URLLoaderDataFormat::BINARY;
    if (binary) http->bodySink = bodySink;
    // Variables also arrive as text and are parsed once the load completes.
    Ref<HTTPFuture> f = binary ? http->loadData(uri, true) : http->loadText(uri);

    // The listeners hold the loader until the load settles, as a running load keeps its
    // loader alive; the future drops them then.
    Ref<URLLoader> self(this);
    f->onStart([self, id] {
        if (self->_loadId != id) return;
        self->dispatchEvent(make<Event>(Event::OPEN));
    });
    f->onProgress([self, id](double loaded, double total) {
        if (self->_loadId != id) return;
        self->bytesLoaded = loaded;
        self->bytesTotal = total;
        self->dispatchEvent(make<ProgressEvent>(ProgressEvent::PROGRESS, false, false, loaded, total));
    });
    f->onComplete([self, id, http, uri, format](const Dynamic& value) {
        if (self->_loadId != id) return;
        // Cleared before any event goes out, so a handler that calls close() or load() does not
        // abort a request that has already finished.
        self->_request = nullptr;
        dispatchStatus(self.get(), http.get(), uri);
        // A status handler may have closed the loader or started another load; this result must
        // then not overwrite the new state.
        if (self->_loadId != id) return;
        if (format == URLLoaderDataFormat::VARIABLES) {
            try {
                self->data = Dynamic(make<URLVariables>(value.toString()));
            } catch (const DynamicException& e) {
                // Text that does not parse as variables ends the load with an I/O error instead of
                // complete, and data keeps its earlier value.
                Error* err = asError(e.value());
                self->dispatchEvent(make<IOErrorEvent>(IOErrorEvent::IO_ERROR, false, false,
                                                       err ? err->message : String(e.what()),
                                                       err ? err->errorID : STREAM_ERROR));
                return;
            }
        } else {
            self->data = value;
        }
        if (auto* bytes = value.as<ByteArray>()) {
            self->bytesLoaded = self->bytesTotal = double(bytes->size());
        } else if (value.isString()) {
            // The size only raises the counts: if progress reported 120 and the text has 100
            // bytes, 120 stays. The total is then kept no lower than the loaded count.
            self->bytesLoaded = std::max(self->bytesLoaded, double(value.asString().size()));
            self->bytesTotal = std::max(self->bytesTotal, self->bytesLoaded);
        }
        // Sent last, when data and both byte counts are in place for the handlers.
        self->dispatchEvent(make<Event>(Event::COMPLETE));
    });
    f->onError([self, id, http, uri](const String& error, int code) {
        if (self->_loadId != id) return;
        self->_request = nullptr;
        dispatchStatus(self.get(), http.get(), uri);
        // The same check as after a success: a status handler that closed or restarted the loader
        // gets no error event for the old load. On failure, data is left as it was.
        if (self->_loadId != id) return;
        dispatchFailure(self.get(), error, code);
    });
}

void URLLoader::close() {
    // Advanced before the abort, so a callback that the abort may trigger is already out of date
    // and dispatches nothing. Without a running request this is the only effect.
    ++_loadId;
    if (_request) {
        _request->native()->abort();
        _request = nullptr;
    }
}

RT_REGISTER_CLASS(URLLoader, "kit.net.URLLoader", EventDispatcher) {
    // The request is optional, and its default is null.
    b.ctor<URLRequest*>({Dynamic()});
    RT_FIELD(data);
    RT_FIELD(dataFormat);
    RT_FIELD(bytesLoaded);
    RT_FIELD(bytesTotal);
    RT_METHOD(load);
    RT_METHOD(close);
}
