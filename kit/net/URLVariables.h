#pragma once
// Name-value pairs of a URL query or form, as open fields in the order they were set.
#include "runtime/Dynamic.h"

class URLVariables : public Object {
    RT_CLASS(URLVariables)
public:
    // Decodes source when it is not empty.
    explicit URLVariables(const String& source = "");
    // Adds the pairs of "a=1&b=2" (plus signs and %XX decoded). A name given twice keeps
    // both values as an array. Error #2101 on a pair without "=".
    void decode(const String& source);
    // "a=1&b=2" with names and values URL-encoded; array values repeat the name.
    String toString() override;
    // The pairs in order, values as text (array values one pair each).
    std::vector<std::pair<String, String>> pairs();
};
