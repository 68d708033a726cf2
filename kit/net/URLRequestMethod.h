#pragma once
// The method names a URL request may carry.
#include "runtime/Dynamic.h"

class URLRequestMethod : public Object {
    RT_CLASS(URLRequestMethod)
public:
    static const String GET, POST, PUT, DELETE, HEAD, OPTIONS;
};
