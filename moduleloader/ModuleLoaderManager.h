#pragma once
// The plugin loader's one shared entry point. Takes launch parameters, loads the plugin
// configuration of the configured version at activation, starts the loading plugin and then
// every plugin of non-zero priority in ascending order, keeps one module loader per plugin
// name, counts outcomes and re-dispatches them as "moduleLoaderComplete",
// "moduleLoaderError" and, whenever every requested loader has settled,
// "moduleBatchLoaderComplete".
#include <optional>
#include "kit/display/DisplayObject.h"
#include "kit/events/EventDispatcher.h"
#include "kit/display/Stage.h"
#include "moduleloader/ConfigData.h"
#include "moduleloader/ModuleLoader.h"
#include "runtime/Containers.h"

class ModuleLoaderManager : public EventDispatcher {
    RT_CLASS(ModuleLoaderManager)
public:
    ModuleLoaderManager();

    static Ref<ModuleLoaderManager> _ajc_instance;
    static Ref<ModuleLoaderManager> get_instance();

    // ---- Fields ----
    // Slots for hosts; the manager neither reads nor writes them.
    std::optional<String> userId;
    std::optional<String> organId;
    std::optional<String> isFactory;
    Ref<Stage> stage;
    Dynamic apihost;
    std::optional<String> hostUrl;
    std::optional<String> version;
    // The configuration that loaded last.
    Ref<ConfigData> configData;

    // ---- Operations ----
    // Gathers launch parameters from an XML node's attributes or an object's fields.
    void initTestVargs(const Dynamic& source);
    void initLocationAndJsFeild();
    // Null root: the null-object fault, before any change.
    void activate(const Ref<DisplayObject>& root);
    void loadConfig(const String& url);
    // The one loader of the name, created and started when the name is new. A null or empty
    // name raises ArgumentError.
    Ref<ModuleLoader> loadModuleByName(const Dynamic& name);
    Ref<DynamicObject> getFlashVars() { return _testFlashVars; }
    Ref<Stage> get_stage() { return _stage.lock(); }
    Ref<DisplayObject> get_root() { return _root.lock(); }
    Ref<StringMap> get_moduleLoaders() { return _moduleLoaders; }
    int get_numTotalLoaders() { return _numTotalLoaders; }
    int get_numCompleteLoaders() { return _numCompleteLoaders; }
    int get_numErrorLoaders() { return _numErrorLoaders; }
    void removeModuleLoaderEvent(ModuleLoader* loader);
    double priorityCompare(PluginData* a, PluginData* b);

    // ---- Handlers ----
    void onLoadConfigComplete(Event* event);
    void onLoadConfigError(Event* event);
    void onLoadingComplete(Event* event);
    void onLoaderComplete(Event* event);
    void onLoaderError(Event* event);
    void onModuleBatchLoaderComplete(Event* event);

    // ArgumentError for a plugin name that is null or empty.
    static void checkName(const Dynamic& name);

private:
    // getTimer() at activation, as an unsigned 32-bit count.
    uint32_t _startTime = 0;
    Ref<DynamicObject> _testFlashVars;

    // Behind the read-only properties above.
    // Plugin name -> its module loader; entries are never removed or replaced.
    Ref<StringMap> _moduleLoaders;
    int _numTotalLoaders = 0;
    int _numCompleteLoaders = 0;
    int _numErrorLoaders = 0;
    // The host's root and its stage, not owned.
    WeakRef<Stage> _stage;
    WeakRef<DisplayObject> _root;

    void settled(ModuleLoader* loader);
    // Dispatches one of the manager's events on itself.
    void report(const Ref<Event>& event);
};
