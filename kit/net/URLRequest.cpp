/*
 * Turns a request object into the application kit's HTTP request. The settings are copied first,
 * then the type of data decides whether it travels as form pairs, as a raw body or as text added
 * to the address.
 */
#include "kit/net/URLRequest.h"

#include "kit/app/HTTPRequest.h"
#include "kit/utils/ByteArray.h"
#include "kit/net/URLRequestHeader.h"
#include "kit/net/URLVariables.h"
#include "runtime/ClassBuilder.h"

URLRequest::URLRequest(String u) : url(std::move(u)), requestHeaders(make<Array>()) {}

Ref<HTTPRequest> URLRequest::toHTTPRequest(String& uri) const {
    auto r = make<HTTPRequest>();
    uri = url;
    r->method = method;
    r->enableResponseHeaders = true;
    r->followRedirects = followRedirects;
    r->withCredentials = manageCookies;
    // Clamped before the cast, since a double beyond the int range has no defined conversion: 3e9
    // becomes 2147483647. Zero, negative and NaN values take the default.
    r->timeout = idleTimeout > 0 ? int(std::min(idleTimeout, 2147483647.0)) : HTTPRequest::defaultTimeout;
    if (!contentType.empty()) r->contentType = contentType;
    if (!userAgent.empty()) r->userAgent = userAgent;
    if (requestHeaders) {
        for (auto& item : requestHeaders->items) {
            if (auto* h = item.as<URLRequestHeader>()) r->headers.push_back({h->name, h->value});
        }
    }
    // The two typed bodies are tested before the text fallback, which would otherwise turn them
    // into strings.
    if (auto* vars = data.as<URLVariables>()) {
        r->formData = vars->pairs();
    } else if (auto* bytes = data.as<ByteArray>()) {
        r->data = bytes->bytes();
    } else if (!data.isNull()) {
        String text = data.toString();
        if (method == "GET") {
            // Text "b=2" turns "/p?a=1" into "/p?a=1&b=2" and "/p" into "/p?b=2".
            if (!text.empty()) uri += (uri.find('?') != String::npos ? "&" : "?") + text;
        } else {
            r->data = std::vector<uint8_t>(text.begin(), text.end());
        }
    }
    return r;
}

RT_REGISTER_CLASS(URLRequest, "kit.net.URLRequest", Object) {
    b.ctor<String>({Dynamic("")});
    RT_FIELD(url);
    RT_FIELD(method);
    RT_FIELD(requestHeaders);
    RT_FIELD(contentType);
    RT_FIELD(data);
    RT_FIELD(idleTimeout);
    RT_FIELD(followRedirects);
    RT_FIELD(manageCookies);
    RT_FIELD(userAgent);
}
