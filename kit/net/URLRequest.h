#pragma once
// What a URL loader or stream should fetch: an address, a method, headers in order,
// a content type and a body.
#include "runtime/Containers.h"

class HTTPRequest;

class URLRequest : public Object {
    RT_CLASS(URLRequest)
public:
    explicit URLRequest(String url = "");

    String url;
    String method = "GET";
    Ref<Array> requestHeaders;  // URLRequestHeader items, sent in this order
    String contentType;         // empty: none, unless the body needs one
    // A ByteArray is sent as it is; URLVariables as a form (in the query for GET);
    // any other value as its text (appended as the query for GET).
    Dynamic data;
    double idleTimeout = 0;     // ms; 0 or less: the kit's default
    bool followRedirects = true;
    bool manageCookies = false; // use the shared cookie file
    String userAgent;           // empty: the client's own

    // The application kit's request for this one, and the address to load.
    Ref<HTTPRequest> toHTTPRequest(String& uri) const;
};
