#pragma once
// Helpers shared by the XML layer's tests.
#include <functional>
#include <vector>
#include "runtime/Exception.h"
#include "runtime/Trace.h"

// The text thrown by f, or "<no throw>".
inline String thrownText(const std::function<void()>& f) {
    try {
        f();
    } catch (const DynamicException& e) {
        return e.value().toString();
    }
    return "<no throw>";
}

// Collects trace lines while alive.
class TraceCapture {
public:
    TraceCapture() {
        lines().clear();
        setTraceSink([](const String& l) { lines().push_back(l); });
    }
    ~TraceCapture() { setTraceSink(nullptr); }
    static std::vector<String>& lines() {
        static std::vector<String> v;
        return v;
    }
};
