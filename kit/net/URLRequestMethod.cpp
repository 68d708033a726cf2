/*
 * Defines the method names and registers them as static constants. They are plain strings, and
 * URLRequest compares its method with "GET" exactly, so the upper-case spelling decides whether
 * text data goes into the address.
 */
#include "kit/net/URLRequestMethod.h"
#include "runtime/ClassBuilder.h"

const String URLRequestMethod::GET = "GET", URLRequestMethod::POST = "POST", URLRequestMethod::PUT = "PUT",
             URLRequestMethod::DELETE = "DELETE", URLRequestMethod::HEAD = "HEAD", URLRequestMethod::OPTIONS = "OPTIONS";

RT_REGISTER_CLASS(URLRequestMethod, "kit.net.URLRequestMethod", Object) {
    b.staticConst("GET", &URLRequestMethod::GET);
    b.staticConst("POST", &URLRequestMethod::POST);
    b.staticConst("PUT", &URLRequestMethod::PUT);
    b.staticConst("DELETE", &URLRequestMethod::DELETE);
    b.staticConst("HEAD", &URLRequestMethod::HEAD);
    b.staticConst("OPTIONS", &URLRequestMethod::OPTIONS);
}
