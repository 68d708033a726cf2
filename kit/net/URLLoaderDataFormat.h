#pragma once
// How a URL loader hands over the reply: text, a byte array, or URL-encoded variables.
#include "runtime/Dynamic.h"

class URLLoaderDataFormat : public Object {
    RT_CLASS(URLLoaderDataFormat)
public:
    static const String TEXT, BINARY, VARIABLES;
};
