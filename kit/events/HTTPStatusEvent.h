#pragma once
// The HTTP status of a finished transfer: "httpStatus", before "complete" or the error.
#include "kit/events/Event.h"
#include "runtime/Containers.h"

class HTTPStatusEvent : public Event {
    RT_CLASS(HTTPStatusEvent)
public:
    explicit HTTPStatusEvent(String type = "", bool bubbles = false, bool cancelable = false, int status = 0,
                             bool redirected = false);
    int status;
    bool redirected;
    String responseURL;
    Ref<Array> responseHeaders;  // URLRequestHeader items, as received
    Ref<Event> clone() override;
    String toString() override;
    static const String HTTP_STATUS, HTTP_RESPONSE_STATUS;
};
