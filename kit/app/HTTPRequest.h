#pragma once
// The application kit's HTTP request: what to send and how, filled in by its user (the
// URL loader), and the loads that run it through the platform's HTTP client.
#include <memory>
#include <optional>
#include <utility>
#include <vector>
#include "kit/app/HTTPFuture.h"

class NativeHTTPRequest;

// Takes a binary reply's body on the transfer thread as it arrives, instead of a byte
// array: the load then completes with an empty array once finish has accepted the body.
class HTTPBodySink {
public:
    virtual ~HTTPBodySink() = default;
    // Each piece of a successful reply's body, in order; false stops the transfer, and the
    // load fails with error().
    virtual bool write(const uint8_t* data, size_t size) = 0;
    // After the last piece of a successful transfer; false fails the load with error().
    virtual bool finish() = 0;
    // The load failed or was stopped: whatever was written goes.
    virtual void abandon() = 0;
    virtual String error() const = 0;
};

class HTTPRequest : public Object {
    RT_CLASS(HTTPRequest)
public:
    struct Header {
        String name;
        String value;
    };

    HTTPRequest();
    ~HTTPRequest() override;

    // The time-out of a request that names none, in milliseconds. Tests lower it.
    static int defaultTimeout;

    // ---- What to send ----
    String method = "GET";
    std::optional<std::vector<uint8_t>> data;             // request body; none: formData is used
    std::vector<std::pair<String, String>> formData;      // in order
    std::vector<Header> headers;                          // sent in order
    std::optional<String> contentType;
    bool followRedirects = true;
    bool enableResponseHeaders = false;
    bool withCredentials = false;                          // use the shared cookie file
    std::optional<String> userAgent;
    int timeout = defaultTimeout;                          // ms; 0 or less: none
    std::shared_ptr<HTTPBodySink> bodySink;                // binary loads only

    // ---- What came back (set on the main thread when a load settles) ----
    std::vector<Header> responseHeaders;
    int responseStatus = 0;

    // ---- Loads ----
    // Binary: the future completes with a ByteArray at position 0; text: with a String.
    Ref<HTTPFuture> loadData(const String& uri, bool binary = true);
    Ref<HTTPFuture> loadText(const String& uri);
    // The body is handed to the future's data listeners as it arrives; completes with null.
    Ref<HTTPFuture> loadStream(const String& uri);
    // Stops the time-out of the running load; the load itself still settles.
    void cancel();

    NativeHTTPRequest* native() const { return _native.get(); }

private:
    Ref<NativeHTTPRequest> _native;
};
