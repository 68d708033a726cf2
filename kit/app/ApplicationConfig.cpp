/*
 * Gathers the start-up settings in layers: member defaults, then the fields present in a dynamic
 * object, then command-line options. applyCommandLine must therefore run after fromDynamic, which
 * makes a new object. Window options go to the first window, which window() creates on demand.
 */
#include "kit/app/ApplicationConfig.h"
#include <cstdlib>
#include "runtime/ClassBuilder.h"
#include "runtime/Containers.h"
#include "runtime/Trace.h"

ApplicationConfig::ApplicationConfig() = default;

Ref<ApplicationConfig> ApplicationConfig::fromDynamic(const Dynamic& d) {
    auto c = make<ApplicationConfig>();
    Object* o = d.asObject();
    // Null or a plain value gives a configuration of defaults, not an error.
    if (!o) return c;
    // Fields are set by name through the registration at the end; those missing from the object
    // keep their defaults.
    for (const char* f : {"build", "company", "file", "name", "orientation", "packageName", "version", "rootPath"})
        if (o->hasField(f)) c->setField(f, o->getField(f));
    if (o->hasField("fps")) c->fps = o->getField("fps").toInt();
    // A "windows" value that is not an array counts as missing.
    if (Array* ws = o->hasField("windows") ? o->getField("windows").as<Array>() : nullptr)
        for (const Dynamic& w : ws->items) c->windows.push_back(WindowAttributes::fromDynamic(w));
    return c;
}

// The list keeps ownership, so the pointer is good only while that entry stays in it.
WindowAttributes* ApplicationConfig::window() {
    if (windows.empty()) windows.push_back(make<WindowAttributes>());
    return windows.front().get();
}

// Accepts a whole decimal number from 1 to 100000 and leaves out untouched otherwise. "60x" fails
// because parsing stops before the end, and a number too big for long is clamped by strtol and
// fails the upper limit.
static bool parsePositive(const String& text, int& out) {
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v <= 0 || v > 100000) return false;
    out = int(v);
    return true;
}

void ApplicationConfig::applyCommandLine(const std::vector<String>& args) {
    for (const String& a : args) {
        if (a == "--headless") {
            headless = true;
        } else if (a.rfind("--window-size=", 0) == 0) {
            // The prefix has 14 characters. From "800x600" the x is at 3, giving 800 and 600; both
            // halves must parse before either is stored, so "800x" changes nothing.
            String v = a.substr(14);
            size_t x = v.find('x');
            int w, h;
            if (x != String::npos && parsePositive(v.substr(0, x), w) && parsePositive(v.substr(x + 1), h)) {
                window()->width = w;
                window()->height = h;
            } else {
                trace("kit/app/ApplicationConfig", __LINE__, "[Error] ignored option " + a + " (expected WxH)");
            }
        } else if (a.rfind("--fps=", 0) == 0) {
            int f;
            if (parsePositive(a.substr(6), f)) fps = f;
            else trace("kit/app/ApplicationConfig", __LINE__, "[Error] ignored option " + a);
        }
    }
}

RT_REGISTER_CLASS(ApplicationConfig, "kit.app.ApplicationConfig", Object) {
    RT_FIELD(build);
    RT_FIELD(company);
    RT_FIELD(file);
    RT_FIELD(name);
    RT_FIELD(orientation);
    RT_FIELD(packageName);
    RT_FIELD(version);
    RT_FIELD(rootPath);
    RT_FIELD(fps);
    RT_FIELD(headless);
}
