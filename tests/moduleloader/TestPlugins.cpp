/*
 * Implements plugin classes that leave a trace of what is done to them, and registers them by
 * name. Constructors count themselves under a short name, while set_contextPath and init append
 * lines to one shared log, prefixed by the virtual tag() so that subclasses reuse the same code. A
 * test drives the plugins and then reads log() and constructed(). Both stores last for the whole
 * process, so reset() has to run between tests that look at them.
 */
#include "TestPlugins.h"

#include <map>

#include "kit/display/Error.h"
#include "runtime/ClassBuilder.h"

namespace testplugins {

// Built on first use, so it does not depend on the order in which files initialize their statics.
std::vector<String>& log() {
    static std::vector<String> l;
    return l;
}

namespace {
std::map<String, int>& counts() {
    static std::map<String, int> c;
    return c;
}
}  // namespace

// The key is the short name from the constructors, such as "EagerAsync", not the registered one.
// An unknown name is inserted with 0.
int constructed(const String& cls) { return counts()[cls]; }

void reset() {
    log().clear();
    counts().clear();
    LoadingMain::instance = nullptr;
}

SyncPlugin::SyncPlugin() { ++counts()["Sync"]; }
AsyncPlugin::AsyncPlugin() { ++counts()["Async"]; }
// Base constructors run too: one EagerAsyncPlugin adds 1 to each of "Sync", "Async" and
// "EagerAsync".
EagerAsyncPlugin::EagerAsyncPlugin() { ++counts()["EagerAsync"]; }
ThrowingPlugin::ThrowingPlugin() { ++counts()["Throwing"]; }
NotAPlugin::NotAPlugin() { ++counts()["NotAPlugin"]; }
LoadingMain::LoadingMain() { ++counts()["LoadingMain"]; }
Ref<LoadingMain> LoadingMain::instance;

void SyncPlugin::addEventListener(const String& type, const Ref<Function>& listener, bool useCapture, int priority,
                                  bool useWeakReference) {
    // The qualified name matters: an unqualified call would pick this override again and recurse
    // without end. The same holds for the four methods below.
    EventDispatcher::addEventListener(type, listener, useCapture, priority, useWeakReference);
}
bool SyncPlugin::dispatchEvent(const Ref<Event>& event) { return EventDispatcher::dispatchEvent(event); }
bool SyncPlugin::hasEventListener(const String& type) { return EventDispatcher::hasEventListener(type); }
void SyncPlugin::removeEventListener(const String& type, const Ref<Function>& listener, bool useCapture) {
    EventDispatcher::removeEventListener(type, listener, useCapture);
}
bool SyncPlugin::willTrigger(const String& type) { return EventDispatcher::willTrigger(type); }

void SyncPlugin::set_contextPath(const String& value) {
    _contextPath = value;
    log().push_back(String(tag()) + ": contextPath " + value);
}

void SyncPlugin::init(const Ref<DisplayObject>& root, const String& name, const Ref<FastXML>& settings,
                      const Dynamic& extra) {
    // Null settings and a name attribute that reads as null both end up as "none" in the log.
    Dynamic settingsName = settings ? settings->getAttribute("name") : Dynamic();
    log().push_back(String(tag()) + ": init " + name + " root=" + (root ? "yes" : "no") +
                    " settings=" + (settingsName.isNull() ? String("none") : settingsName.toString()) +
                    " extra=" + (extra.isNull() ? String("null") : extra.toString()));
}

void EagerAsyncPlugin::init(const Ref<DisplayObject>& root, const String& name, const Ref<FastXML>& settings,
                            const Dynamic& extra) {
    SyncPlugin::init(root, name, settings, extra);
    // The log line is written first. The event then goes out while the caller is still inside
    // init, so a listener added after init returns misses it.
    dispatchEvent(make<Event>("moduleInitialize"));
}

// SyncPlugin::init is not called, so the log gets no init line from this class.
void ThrowingPlugin::init(const Ref<DisplayObject>&, const String&, const Ref<FastXML>&, const Dynamic&) {
    Error::raise("plugin init failed");
}

}  // namespace testplugins

using namespace testplugins;

RT_REGISTER_CLASS(SyncPlugin, "test.plugins.SyncPlugin", EventDispatcher) { b.implements(IModuleBase::staticClass()); }
RT_REGISTER_CLASS(AsyncPlugin, "test.plugins.AsyncPlugin", SyncPlugin) {}
RT_REGISTER_CLASS(EagerAsyncPlugin, "test.plugins.EagerAsyncPlugin", AsyncPlugin) {}
RT_REGISTER_CLASS(ThrowingPlugin, "test.plugins.ThrowingPlugin", SyncPlugin) {}
RT_REGISTER_CLASS(NotAPlugin, "test.plugins.NotAPlugin", Object) {}
RT_REGISTER_CLASS(LoadingMain, "com.quenby.lumivo.other.loading.LoadingMain", SyncPlugin) {
    b.noFactory();
    // Reachable by class name through the static field. The constructor does not set it, so it
    // stays null until a test assigns it.
    b.staticField("instance", &LoadingMain::instance);
}
