#pragma once
// One header line of a URL request.
#include "runtime/Dynamic.h"

class URLRequestHeader : public Object {
    RT_CLASS(URLRequestHeader)
public:
    explicit URLRequestHeader(String name = "", String value = "") : name(std::move(name)), value(std::move(value)) {}
    String name;
    String value;
};
