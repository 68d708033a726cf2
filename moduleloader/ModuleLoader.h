#pragma once
// Brings one plugin from its name to a running main object: fetches and decodes its
// descriptor (1 + 3 immediate retries), loads its dependencies through the manager and
// checks their minimum versions, creates the main class from the class registry and
// initialises it (an asynchronous initialisation for at most 30 s). Reports "complete"
// (available; at most once) or "error" (code 7003; never completes then).
#include <optional>
#include <vector>
#include "compat/FastXML.h"
#include "compat/FastXMLList.h"
#include "kit/events/ErrorEvent.h"
#include "kit/events/EventDispatcher.h"

class URLLoader;

class ModuleLoader : public EventDispatcher {
    RT_CLASS(ModuleLoader)
public:
    ModuleLoader();
    ~ModuleLoader() override;

    // ---- Operations ----
    void load(const std::optional<String>& name, const std::optional<String>& loadVersion);
    void disposeSettingsLoader();
    void onSettingsLoadIoError(Event* event);
    void onSettingsLoadComplete(Event* event);
    void onDepLoaderComplete(Event* event);
    // Answers true when loading must halt here (a failed check with the development switch on).
    bool compareMinVersion(ModuleLoader* dependency);
    void onDepLoaderError(Event* event);
    void removeDepLoaderEvent(ModuleLoader* dependency);
    void loadModule(const String& classPath);
    void loadModuleProgram();
    void onModuleSwfLoadComplete(Event* event);
    void asyncTimeOut();
    void onModuleInitializedHandle(Event* event);

    // -1, 0 or 1: parts that differ as text compare as integers (equal values give -1);
    // with every common part equal, more parts is greater.
    static int compareVersion(const String& a, const String& b);

    // ---- Read-only properties ----
    std::optional<String> get_name() { return _name; }
    std::optional<String> get_version() { return _version; }
    std::optional<String> get_minVersion() { return _minVersion; }
    bool get_avalable() { return _avalable; }
    Ref<FastXML> get_settingsXml() { return _settingsXml; }
    Dynamic get_moduleMain() { return _moduleMain; }

    // The activator whose main object is its class's static instance.
    static const char* const LOADING_MAIN;
    static constexpr int ERROR_ID = 7003;
    static constexpr double ASYNC_TIMEOUT_MS = 30000;

private:
    // Run state; tests reach it by name.
    std::optional<String> _loadVersion;
    Ref<URLLoader> _settingsLoader;
    // Pending steps: the descriptor, the program step, each dependency still loading.
    int _uncomplete = 0;
    // Once set, the plugin is never started.
    Ref<ErrorEvent> _loadError;
    int _asyncTimeOutId = 0;
    // The plugin's folder address, ending in "/".
    String _moduleContextPath;
    int _failCount = 0;

    // Behind the read-only properties above.
    std::optional<String> _name;
    // Null until read; null for good when it could not be fetched or decoded.
    Ref<FastXML> _settingsXml;
    bool _avalable = false;
    Dynamic _moduleMain;
    std::optional<String> _version;
    std::optional<String> _minVersion;

    void requestSettings();
    void fail(const String& text);
    String nameText() const;
    // A dependency that would wait, directly or through what it waits on, for this loader:
    // the names along the loop ("A -> B -> A"), or empty.
    String cycleThrough(ModuleLoader* dependency);
    // Dependency loaders this one listens to (for finding cycles).
    std::vector<WeakRef<ModuleLoader>> _waitingOn;
};
