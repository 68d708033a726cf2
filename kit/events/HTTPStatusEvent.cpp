/*
 * Builds, copies, prints and registers the event that reports a transfer's status. The URL and
 * headers are not constructor parameters, so whoever creates the event fills them in afterwards,
 * as clone does.
 */
#include "kit/events/HTTPStatusEvent.h"
#include "runtime/ClassBuilder.h"

HTTPStatusEvent::HTTPStatusEvent(String t, bool b, bool c, int s, bool r)
    : Event(std::move(t), b, c), status(s), redirected(r), responseHeaders(make<Array>()) {}

Ref<Event> HTTPStatusEvent::clone() {
    auto e = make<HTTPStatusEvent>(type, bubbles, cancelable, status, redirected);
    e->responseURL = responseURL;
    // The conditional yields a fresh vector, so adding or removing headers in one event does not
    // change the other's list. A null responseHeaders becomes an empty array in the copy.
    e->responseHeaders = make<Array>(responseHeaders ? responseHeaders->items : std::vector<Dynamic>());
    return e;
}

String HTTPStatusEvent::toString() {
    return formatToString("HTTPStatusEvent", {"type", "bubbles", "cancelable", "eventPhase", "status", "redirected",
                                              "responseURL"});
}

const String HTTPStatusEvent::HTTP_STATUS = "httpStatus", HTTPStatusEvent::HTTP_RESPONSE_STATUS = "httpResponseStatus";

RT_REGISTER_CLASS(HTTPStatusEvent, "kit.events.HTTPStatusEvent", Event) {
    b.ctor<String, bool, bool, int, bool>({Dynamic(false), Dynamic(false), Dynamic(0), Dynamic(false)});
    RT_FIELD(status);
    RT_FIELD(redirected);
    RT_FIELD(responseURL);
    RT_FIELD(responseHeaders);
    RT_METHOD(clone);
    RT_METHOD(toString);
    b.staticConst("HTTP_STATUS", &HTTPStatusEvent::HTTP_STATUS);
    b.staticConst("HTTP_RESPONSE_STATUS", &HTTPStatusEvent::HTTP_RESPONSE_STATUS);
}
