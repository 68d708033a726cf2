#pragma once
// Plugin main classes compiled into the test program, registered under "test.plugins.*":
// each records what the loader does to it in one shared log.
#include <vector>
#include "kit/events/EventDispatcher.h"
#include "moduleloader/IModuleBase.h"

namespace testplugins {

// "Sync: contextPath <path>", "Sync: init <name> root=<yes|no> settings=<root element's
// name attribute|none> extra=<null|value>", and so on for the other classes.
std::vector<String>& log();
// Constructions per class name since the last reset().
int constructed(const String& cls);
void reset();

class SyncPlugin : public EventDispatcher, public IModuleBase {
    RT_CLASS(SyncPlugin)
public:
    SyncPlugin();
    void addEventListener(const String& type, const Ref<Function>& listener, bool useCapture = false,
                          int priority = 0, bool useWeakReference = false) override;
    bool dispatchEvent(const Ref<Event>& event) override;
    bool hasEventListener(const String& type) override;
    void removeEventListener(const String& type, const Ref<Function>& listener, bool useCapture = false) override;
    bool willTrigger(const String& type) override;
    bool get_asyncInitialize() override { return async(); }
    void set_contextPath(const String& value) override;
    String get_contextPath() override { return _contextPath; }
    void init(const Ref<DisplayObject>& root, const String& name, const Ref<FastXML>& settings,
              const Dynamic& extra) override;
    String _contextPath;
protected:
    virtual const char* tag() const { return "Sync"; }
    virtual bool async() const { return false; }
};

// Finishes when the test dispatches "moduleInitialize" on it.
class AsyncPlugin : public SyncPlugin {
    RT_CLASS(AsyncPlugin)
public:
    AsyncPlugin();
protected:
    const char* tag() const override { return "Async"; }
    bool async() const override { return true; }
};

// Dispatches "moduleInitialize" inside init, before the loader listens.
class EagerAsyncPlugin : public AsyncPlugin {
    RT_CLASS(EagerAsyncPlugin)
public:
    EagerAsyncPlugin();
    void init(const Ref<DisplayObject>& root, const String& name, const Ref<FastXML>& settings,
              const Dynamic& extra) override;
protected:
    const char* tag() const override { return "EagerAsync"; }
};

// init throws an Error.
class ThrowingPlugin : public SyncPlugin {
    RT_CLASS(ThrowingPlugin)
public:
    ThrowingPlugin();
    void init(const Ref<DisplayObject>& root, const String& name, const Ref<FastXML>& settings,
              const Dynamic& extra) override;
protected:
    const char* tag() const override { return "Throwing"; }
};

// A registered class that is no plugin main class.
class NotAPlugin : public Object {
    RT_CLASS(NotAPlugin)
public:
    NotAPlugin();
};

// The loading plugin's main class, reached through its static instance.
class LoadingMain : public SyncPlugin {
    RT_CLASS(LoadingMain)
public:
    LoadingMain();
    static Ref<LoadingMain> instance;
protected:
    const char* tag() const override { return "LoadingMain"; }
};

}  // namespace testplugins
