/*
 * Gives the tests short ways to read a thrown value as text, collect trace output, and reach
 * registered classes by path. Trace collection goes through one process-wide sink and one static
 * list, so captures must follow each other and not nest.
 */
#pragma once
// Helpers shared by the support-runtime tests.
#include <functional>
#include <vector>
#include "runtime/ClassInfo.h"
#include "runtime/Containers.h"
#include "runtime/Exception.h"
#include "runtime/Trace.h"

namespace supporttest {

// Only DynamicException is turned into text; an exception of another type passes through to the
// caller.
inline String thrownText(const std::function<void()>& f) {
    try {
        f();
    } catch (const DynamicException& e) {
        return e.value().toString();
    }
    return "<nothing thrown>";
}

// Collects trace lines while alive.
class TraceCapture {
public:
    TraceCapture() { lines().clear(); setTraceSink(&TraceCapture::collect); }
    ~TraceCapture() { setTraceSink(nullptr); }
    static std::vector<String>& lines() { static std::vector<String> l; return l; }
private:
    static void collect(const String& line) { lines().push_back(line); }
};

inline std::vector<String> staticNames(const char* path) {
    std::vector<String> names;
    if (ClassInfo* c = ClassRegistry::find(path))
        for (auto& s : c->statics()) names.push_back(s.name);
    return names;
}

inline Dynamic callStatic(const char* path, const char* name, const DynArgs& args) {
    // The path must name a registered class, since the result is used directly; staticNames
    // answers an empty list for an unknown one.
    return ClassRegistry::find(path)->callStatic(name, args);
}

inline Ref<Array> arr(std::initializer_list<Dynamic> items) { return Array::of(items); }
inline String text(const Dynamic& v) { return v.isNull() ? String("<null>") : v.toString(); }

}  // namespace supporttest
