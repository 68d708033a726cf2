/*
 * Feeds a running HTTP transfer into a byte buffer that the read methods consume. Each load takes
 * a new number from _loadId, and every callback checks it, so callbacks of a replaced or closed
 * load do nothing. Received bytes stay readable after completion, until the next load or close.
 */
#include "kit/net/URLStream.h"

#include "kit/app/HTTPRequest.h"
#include "kit/events/ProgressEvent.h"
#include "kit/net/URLLoader.h"
#include "kit/net/URLRequest.h"
#include "platform/NativeHTTPRequest.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"

URLStream::URLStream() : _buffer(make<ByteArray>()) {}

uint32_t URLStream::get_bytesAvailable() { return _buffer->get_bytesAvailable(); }

void URLStream::append(std::vector<uint8_t>& chunk) {
    auto& b = _buffer->bytes();
    uint32_t pos = _buffer->get_position();
    // Drop what was read once it is most of the buffer, so memory follows the unread part.
    if (pos > 0 && pos >= b.size() / 2) {
        // Bytes and position must move together: with 100 bytes held and 60 read, the 60 are
        // erased and position 0 is then the same unread byte as before.
        b.erase(b.begin(), b.begin() + pos);
        _buffer->set_position(0);
    }
    // An empty buffer takes over the chunk's storage without copying.
    if (b.empty())
        b.swap(chunk);
    else
        b.insert(b.end(), chunk.begin(), chunk.end());
}

void URLStream::load(URLRequest* request) {
    if (!request) throwFault(Fault::NullObjectReference);
    // Comes after the null check, so a null request leaves the running load alone.
    close();
    String uri;
    Ref<HTTPRequest> http = request->toHTTPRequest(uri);
    _request = http;
    _connected = true;
    uint32_t id = ++_loadId;
    Ref<HTTPFuture> f = http->loadStream(uri);
    // The callbacks hold this reference, so the stream stays alive as long as they do.
    Ref<URLStream> self(this);
    f->onStart([self, id] {
        if (self->_loadId == id) self->dispatchEvent(make<Event>(Event::OPEN));
    });
    f->onData([self, id](std::vector<uint8_t>& chunk) {
        if (self->_loadId == id) self->append(chunk);
    });
    f->onProgress([self, id](double loaded, double total) {
        if (self->_loadId == id)
            self->dispatchEvent(make<ProgressEvent>(ProgressEvent::PROGRESS, false, false, loaded, total));
    });
    f->onComplete([self, id, http, uri](const Dynamic&) {
        if (self->_loadId != id) return;
        // Cleared before any event, because a listener may call load, whose new request must not
        // be overwritten afterwards.
        self->_request = nullptr;
        self->_connected = false;
        URLLoader::dispatchStatus(self.get(), http.get(), uri);
        // Checked again: an "httpStatus" listener may have called load or close.
        if (self->_loadId == id) self->dispatchEvent(make<Event>(Event::COMPLETE));
    });
    f->onError([self, id, http, uri](const String& error, int code) {
        if (self->_loadId != id) return;
        self->_request = nullptr;
        self->_connected = false;
        URLLoader::dispatchStatus(self.get(), http.get(), uri);
        if (self->_loadId == id) URLLoader::dispatchFailure(self.get(), error, code);
    });
}

void URLStream::close() {
    // Raised before the abort, so callbacks it may trigger already count as stale.
    ++_loadId;
    _connected = false;
    if (_request) {
        _request->native()->abort();
        _request = nullptr;
    }
    _buffer->clear();
}

RT_REGISTER_CLASS(URLStream, "kit.net.URLStream", EventDispatcher) {
    b.implements(IDataInput::staticClass());
    RT_PROP_ONLY_READONLY(connected);
    RT_PROP_ONLY_READONLY(bytesAvailable);
    RT_PROP_ONLY(endian);
    RT_METHOD(load);
    RT_METHOD(close);
    RT_METHOD(readByte);
    RT_METHOD(readUnsignedByte);
    RT_METHOD(readUnsignedShort);
    RT_METHOD(readUnsignedInt);
    RT_METHOD(readInt);
    RT_METHOD(readUTFBytes);
}
