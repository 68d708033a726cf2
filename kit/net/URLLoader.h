#pragma once
// Loads a URL request, or a file path relative to the working directory, and hands the
// whole reply over as text, a byte array at position 0, or URL variables.
//
// Events, always later on the main thread and never inside load: "open" when the transfer
// starts, "progress" (bytesLoaded, bytesTotal), then "httpStatus" for web addresses, then
// "complete" with data set, or "ioError" / "securityError" with the failure's text.
// A loader may load again at any time; a new load or close silences the previous one.
#include <memory>
#include "kit/events/EventDispatcher.h"

class HTTPBodySink;
class HTTPRequest;
class URLRequest;

class URLLoader : public EventDispatcher {
    RT_CLASS(URLLoader)
public:
    explicit URLLoader(URLRequest* request = nullptr);

    Dynamic data;
    String dataFormat = "text";
    double bytesLoaded = 0;
    double bytesTotal = 0;
    // Binary loads hand the body to this sink as it arrives (see HTTPBodySink); data is
    // then an empty byte array at "complete".
    std::shared_ptr<HTTPBodySink> bodySink;

    void load(URLRequest* request);
    // Stops the running load; it sends no further event.
    void close();

    // Error ids of the events.
    static constexpr int STREAM_ERROR = 2032;
    static constexpr int SECURITY_ERROR = 2048;

    // Shared with the URL stream: "httpStatus" for web addresses, then the failure event.
    static void dispatchStatus(EventDispatcher* target, HTTPRequest* request, const String& uri);
    static void dispatchFailure(EventDispatcher* target, const String& error, int code);
    static bool isWebAddress(const String& uri);

private:
    Ref<HTTPRequest> _request;
    uint32_t _loadId = 0;
};
