/*
 * Brings one plugin from its descriptor to a running main object. load() requests the descriptor;
 * onSettingsLoadComplete parses it, asks the manager for the dependencies' loaders and listens to
 * the unfinished ones. _uncomplete counts the open steps, and when it reaches zero with no
 * _loadError, the main class named by the descriptor is created and initialised. The loader then
 * sets _avalable and dispatches "complete", at once or after an asynchronous plugin has reported
 * or timed out. A failure goes through fail(), which keeps the error for dependents that ask
 * later.
 */
#include "moduleloader/ModuleLoader.h"

#include <functional>
#include <set>

#include "kit/utils/ByteArray.h"
#include "kit/display/Error.h"
#include "kit/events/IOErrorEvent.h"
#include "kit/events/SecurityErrorEvent.h"
#include "kit/utils/TimerQueue.h"
#include "kit/net/URLLoader.h"
#include "kit/net/URLLoaderDataFormat.h"
#include "kit/net/URLRequest.h"
#include "moduleloader/DebugUtil.h"
#include "moduleloader/IModuleBase.h"
#include "moduleloader/ModuleLoaderManager.h"
#include "moduleloader/ModuleLoaderEvent.h"
#include "moduleloader/ModuleUtil.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "runtime/Math.h"
#include "runtime/Trace.h"
#include "compat/avatar/Utf8StringOperation.h"
#include "compat/avatar/Utils.h"

namespace {
// Null is written as the runtime writes a null text.
String loaderText(const std::optional<String>& t) { return t ? *t : String("null"); }

String moduleLoaderFailureText(const Dynamic& thrown) {
    if (Error* err = asError(thrown)) return err->message;
    return thrown.toString();
}

// Null means the attribute is absent; callers treat an empty one the same way where they need a
// usable value.
std::optional<String> settingAttribute(FastXML* node, const char* name) {
    Dynamic v = node->getAttribute(name);
    if (v.isNull()) return std::nullopt;
    return v.toString();
}

// The dependency entries of every "dependencies" element, in document order.
std::vector<Ref<FastXML>> dependencyNodes(FastXML* settings) {
    std::vector<Ref<FastXML>> out;
    Ref<FastXMLList> deps = settings->getChildren("dependencies")->getChildren("dependency");
    for (int i = 0; i < deps->length(); ++i) out.push_back(deps->get(i));
    return out;
}
}  // namespace

// The one main class that is not created here: its existing instance is fetched instead.
const char* const ModuleLoader::LOADING_MAIN = "com.quenby.lumivo.other.loading.LoadingMain";

ModuleLoader::ModuleLoader() = default;

ModuleLoader::~ModuleLoader() {
    // An id of 0 stands for no running timer.
    if (_asyncTimeOutId) clearTimeout(_asyncTimeOutId);
    if (_settingsLoader) _settingsLoader->close();
}

String ModuleLoader::nameText() const { return loaderText(_name); }

// ---- 1, 2: the descriptor request ----

void ModuleLoader::load(const std::optional<String>& name, const std::optional<String>& loadVersion) {
    _name = name;
    _loadVersion = loadVersion;
    String folder = "program/" + nameText() + "/";
    // With version "1.2" the folder is program/name/1.2/; in development mode, or without a
    // version, it is program/name/. The descriptor request and the plugin's context path both
    // start from it.
    if (!DebugUtil::get_IsDevelopment() && _loadVersion && !_loadVersion->empty()) folder += *_loadVersion + "/";
    _moduleContextPath = ModuleUtil::getUrl(folder);
    _settingsLoader = make<URLLoader>();
    _settingsLoader->addEventListener(Event::COMPLETE, bindMethod(this, &ModuleLoader::onSettingsLoadComplete));
    _settingsLoader->addEventListener(IOErrorEvent::IO_ERROR, bindMethod(this, &ModuleLoader::onSettingsLoadIoError));
    // A refused request would otherwise never answer, and the batch would wait forever.
    _settingsLoader->addEventListener(SecurityErrorEvent::SECURITY_ERROR,
                                      bindMethod(this, &ModuleLoader::onSettingsLoadIoError));
    // decodeZpkToXml is given the raw bytes, so the answer must not be converted to text.
    _settingsLoader->dataFormat = URLLoaderDataFormat::BINARY;
    // The descriptor itself is the first open step. It is settled at the end of
    // onSettingsLoadComplete, which keeps the count above zero while dependencies are being added.
    _uncomplete = 1;
    requestSettings();
}

void ModuleLoader::requestSettings() {
    String file = DebugUtil::get_IsDevelopment() ? "plugin.xml" : ".zpk";
    // The random number is drawn per request, so a retry has a new address and is not answered
    // from a cache with the earlier result.
    String address = _moduleContextPath + file + "?v=" + Dynamic(Math::random()).toString();
    _settingsLoader->load(make<URLRequest>(address).get());
}

void ModuleLoader::disposeSettingsLoader() {
    if (!_settingsLoader) return;
    // Binding the same object and method again is what identifies the listener to remove, so these
    // pairs must match those added in load().
    _settingsLoader->removeEventListener(Event::COMPLETE, bindMethod(this, &ModuleLoader::onSettingsLoadComplete));
    _settingsLoader->removeEventListener(IOErrorEvent::IO_ERROR, bindMethod(this, &ModuleLoader::onSettingsLoadIoError));
    _settingsLoader->removeEventListener(SecurityErrorEvent::SECURITY_ERROR,
                                         bindMethod(this, &ModuleLoader::onSettingsLoadIoError));
    // Null also marks the request as finished: both settings handlers return at once when they
    // find it so.
    _settingsLoader = nullptr;
}

void ModuleLoader::onSettingsLoadIoError(Event*) {
    if (!_settingsLoader) return;
    ++_failCount;
    // Failures one to three send the request again on the same loader; the fourth gives up, after
    // four requests in all.
    if (_failCount <= 3) {
        requestSettings();
        return;
    }
    DebugUtil::console("[ModuleLoader] " + nameText() + "插件缺少 plugin.xml 文件,或者网络超时，请检查");
    disposeSettingsLoader();
    // Without a descriptor there is no main class to start, so the plugin is marked available and
    // reports "complete". Plugins that depend on it go on, and the batch does not stall.
    onModuleSwfLoadComplete(nullptr);
}

// ---- 3: the descriptor ----

void ModuleLoader::onSettingsLoadComplete(Event*) {
    if (!_settingsLoader) return;
    Ref<FastXML> settings;
    std::vector<Ref<FastXML>> deps;
    std::optional<String> classPath;
    try {
        // The reading that can fail is done into locals first; the members are set only after it
        // has succeeded.
        settings = ModuleUtil::decodeZpkToXml(_settingsLoader->data.asRef<ByteArray>());
        deps = dependencyNodes(settings.get());
        for (auto& dep : deps) {
            Dynamic depName = dep->getAttribute("name");
            // Names are checked before a dependency is asked for, and inside the try, so an
            // exception from checkName is reported as a fault of this descriptor.
            if (depName.isNull() || depName.toString().empty()) ModuleLoaderManager::checkName(depName);
        }
        classPath = settingAttribute(settings.get(), "classPath");
    } catch (const DynamicException& e) {
        // Reported once, without retry: the file arrived but cannot be used.
        disposeSettingsLoader();
        fail("插件 " + nameText() + " 的 plugin.xml 无法解码或解析：" + moduleLoaderFailureText(e.value()));
        return;
    }
    _settingsXml = settings;
    // Cannot start the program yet: the count goes from 1 to 2 and back to 1.
    if (classPath && !classPath->empty()) loadModule(*classPath);
    disposeSettingsLoader();
    // Both versions must be set before "complete" goes out, because dependents read _minVersion in
    // their listener.
    _version = settingAttribute(settings.get(), "version");
    _minVersion = settingAttribute(settings.get(), "minVersion");

    Ref<ModuleLoaderManager> manager = ModuleLoaderManager::get_instance();
    // A plugin named twice is one dependency: its one listener settles one pending step,
    // and it is checked and reported once.
    std::set<ModuleLoader*> asked;
    for (auto& dep : deps) {
        // The loader may be new, still under way, failed or finished; the branches below deal with
        // these in turn.
        Ref<ModuleLoader> loader = manager->loadModuleByName(dep->getAttribute("name"));
        if (!asked.insert(loader.get()).second) continue;
        // A finished loader has already sent its "complete", so a listener would wait in vain; its
        // version is checked right here.
        if (loader->_avalable) {
            // True comes only in development mode and ends the work with the count still above
            // zero. Otherwise the loop goes on and can report further failures, while _loadError
            // already blocks the program step.
            if (compareMinVersion(loader.get())) return;
            continue;
        }
        if (loader->_loadError) {
            // It has reported already and will not again: answer now.
            fail("加载名字为 " + nameText() + " 模块的依赖模块 " + loader->nameText() +
                 " 失败。该模块不会继续加载！详情：" + loader->_loadError->text);
            continue;
        }
        // Looked for before listening: two plugins that wait for each other would never finish.
        String cycle = cycleThrough(loader.get());
        if (!cycle.empty()) {
            fail("加载名字为 " + nameText() + " 模块的依赖模块 " + loader->nameText() +
                 " 失败。该模块不会继续加载！详情：循环依赖 " + cycle);
            continue;
        }
        loader->addEventListener(Event::COMPLETE, bindMethod(this, &ModuleLoader::onDepLoaderComplete));
        loader->addEventListener(ErrorEvent::ERROR, bindMethod(this, &ModuleLoader::onDepLoaderError));
        // Recorded together with the listeners, since cycleThrough follows these entries to find
        // who waits for whom.
        _waitingOn.emplace_back(loader.get());
        ++_uncomplete;
    }
    // Settles the descriptor's own step. With two unfinished dependencies the count went 1, 2, 3
    // and is now 2; the second one to complete brings it to 0 and starts the program.
    if (--_uncomplete == 0) loadModuleProgram();
}

// Searches depth first from the dependency along the _waitingOn entries, and answers the chain of
// names if it leads back to this loader, else an empty text.
String ModuleLoader::cycleThrough(ModuleLoader* dependency) {
    std::vector<ModuleLoader*> path{this};
    std::set<ModuleLoader*> seen;
    std::function<bool(ModuleLoader*)> reaches = [&](ModuleLoader* at) {
        path.push_back(at);
        if (at == this) return true;
        // A loader already searched is not entered again, which ends the search even if others
        // form a ring among themselves.
        if (seen.insert(at).second) {
            for (auto& weak : at->_waitingOn) {
                Ref<ModuleLoader> next = weak.lock();
                if (next && reaches(next.get())) return true;
            }
        }
        // A dead end is taken off, so on success path holds just the chain itself.
        path.pop_back();
        return false;
    };
    if (!reaches(dependency)) return "";
    String names;
    // If a waits for b and b's descriptor names a, the text is "b -> a -> b"; a plugin that names
    // itself gives "a -> a".
    for (size_t i = 0; i < path.size(); ++i) names += (i ? " -> " : "") + path[i]->nameText();
    return names;
}

// ---- 4, 5: dependencies ----

void ModuleLoader::onDepLoaderComplete(Event* event) {
    auto* dep = event ? dynamic_cast<ModuleLoader*>(event->target.get()) : nullptr;
    if (!dep) return;
    // Removing the listeners may drop references to the dependency, which is still used below.
    Ref<ModuleLoader> keep(dep);
    removeDepLoaderEvent(dep);
    // When this stops the work, the count is not lowered and the program step stays out of reach.
    if (compareMinVersion(dep)) return;
    if (--_uncomplete == 0) loadModuleProgram();
}

void ModuleLoader::onDepLoaderError(Event* event) {
    auto* dep = event ? dynamic_cast<ModuleLoader*>(event->target.get()) : nullptr;
    if (!dep) return;
    Ref<ModuleLoader> keep(dep);
    removeDepLoaderEvent(dep);
    auto* err = dynamic_cast<ErrorEvent*>(event);
    // The count is deliberately left alone: a failed dependency is never a settled step, and
    // _loadError closes the gate as well.
    fail("加载名字为 " + nameText() + " 模块的依赖模块 " + dep->nameText() + " 失败。该模块不会继续加载！详情：" +
         (err ? err->text : String()));
}

void ModuleLoader::removeDepLoaderEvent(ModuleLoader* dependency) {
    dependency->removeEventListener(Event::COMPLETE, bindMethod(this, &ModuleLoader::onDepLoaderComplete));
    dependency->removeEventListener(ErrorEvent::ERROR, bindMethod(this, &ModuleLoader::onDepLoaderError));
    std::erase_if(_waitingOn, [&](const WeakRef<ModuleLoader>& w) {
        Ref<ModuleLoader> l = w.lock();
        // Entries whose loader no longer exists are cleared out along the way.
        return !l || l.get() == dependency;
    });
}

// Reports a dependency whose minimum compatible version is above the one this plugin asks for.
// True tells the caller to stop; false means either that the version fits or that the failure was
// reported outside development mode.
bool ModuleLoader::compareMinVersion(ModuleLoader* dependency) {
    std::optional<String> required;
    if (_settingsXml) {
        for (auto& dep : dependencyNodes(_settingsXml.get())) {
            Dynamic depName = dep->getAttribute("name");
            if (!depName.isNull() && dependency->_name && depName.toString() == *dependency->_name) {
                // The first entry with that name decides, even if a later one asks for another
                // version.
                required = settingAttribute(dep.get(), "version");
                break;
            }
        }
    }
    bool declared = dependency->_minVersion && Dynamic(*dependency->_minVersion).toBool();
    // A dependency that states no minimum accepts any request.
    if (!declared) return false;
    // Asking for "1.2.0" against a minimum of "1.10.0" compares 2 with 10, gives -1 and fails. A
    // plugin that names no version fails too once a minimum is declared.
    if (required && !required->empty() && compareVersion(*required, *dependency->_minVersion) != -1) return false;
    fail("加载名字为 " + nameText() + " 模块的依赖模块 " + dependency->nameText() + " 失败。该模块不会继续加载！详情：依赖的版本为 " +
         loaderText(required) + "，低于被依赖模块要求的最低兼容版本 " + *dependency->_minVersion + "。");
    return DebugUtil::get_IsDevelopment();
}

void ModuleLoader::fail(const String& message) {
    auto error = make<ErrorEvent>(ErrorEvent::ERROR, false, false, message, ERROR_ID);
    // Kept before the dispatch, so listeners already see the failed state, and kept afterwards
    // because its text is quoted to dependents that ask later. A second failure replaces the
    // first.
    _loadError = error;
    dispatchEvent(error);
    // The kept event would otherwise hold this loader through its target for good.
    error->target = nullptr;
    error->currentTarget = nullptr;
}

// ---- 6: versions ----

int ModuleLoader::compareVersion(const String& a, const String& b) {
    // Answers -1, 0 or 1 for a below, equal to or above b.
    if (a == b) return 0;
    Ref<Array> pa = Utf8StringOperation::stringSplit(a, Dynamic("."));
    Ref<Array> pb = Utf8StringOperation::stringSplit(b, Dynamic("."));
    int common = std::min(pa->length(), pb->length());
    for (int i = 0; i < common; ++i) {
        Dynamic x = pa->get(i), y = pb->get(i);
        // The first differing part decides, by number and not by text: "1.10" is above "1.9"
        // because 10 is greater than 9.
        if (x.toString() != y.toString()) return Utils::parseInt(x) <= Utils::parseInt(y) ? -1 : 1;
    }
    // With equal leading parts the longer version is the higher: "1.2.0" is above "1.2".
    if (pa->length() > pb->length()) return 1;
    if (pa->length() < pb->length()) return -1;
    return 0;
}

// ---- 7: program step and gate ----

void ModuleLoader::loadModule(const String&) {
    // The plugin's program is part of this one: the step settles at once.
    ++_uncomplete;
    if (--_uncomplete == 0) loadModuleProgram();
}

void ModuleLoader::loadModuleProgram() {
    // Both conditions are needed, because outside development mode a version failure still lets
    // the count fall to zero.
    if (_uncomplete < 1 && !_loadError) onModuleSwfLoadComplete(nullptr);
}

// ---- 8, 9: activation ----

void ModuleLoader::onModuleSwfLoadComplete(Event*) {
    std::optional<String> activator = _settingsXml ? settingAttribute(_settingsXml.get(), "activator") : std::nullopt;
    if (_settingsXml && activator && !activator->empty()) {
        // Declared outside the try, since the asynchronous check after it needs the object even
        // when an exception was caught.
        IModuleBase* module = nullptr;
        try {
            ClassInfo* cls = ClassRegistry::find(*activator);
            Dynamic main;
            if (*activator == LOADING_MAIN) {
                if (cls) main = cls->getStatic("instance");
            } else if (cls && cls->isSubclassOf(IModuleBase::staticClass()) && cls->canCreate()) {
                main = Dynamic(cls->create());
            } else if (cls) {
                // A descriptor from the server may name any registered class; only plugin
                // main classes are created.
                trace("moduleloader/ModuleLoader", __LINE__,
                      "[ModuleLoader] " + *activator + " 不是插件主类（未实现 IModuleBase），不会创建");
            }
            // Stored before init, so the object is already reachable through this loader while it
            // initialises.
            _moduleMain = main;
            // An unknown or refused class gives null here; the plugin then has no main object but
            // still completes below.
            module = dynamic_cast<IModuleBase*>(main.asObject());
            if (module) {
                // Set first, because init may already need the folder to build addresses.
                module->set_contextPath(_moduleContextPath);
                module->init(ModuleLoaderManager::get_instance()->get_root(), nameText(), _settingsXml, Dynamic());
                if (module->get_asyncInitialize())
                    module->addEventListener(ModuleLoaderEvent::MODULE_INITIALIZE,
                                             bindMethod(this, &ModuleLoader::onModuleInitializedHandle));
            }
        } catch (const DynamicException& e) {
            // A main class that throws is logged and not passed to fail(), so dependents are not
            // stopped by it.
            DebugUtil::console("[ModuleLoader] 初始化" + *activator + "模块主类出错！详情：\n" +
                               Utils::getErrorInformation(e.value(), "getStackTrace").toString());
        } catch (const std::exception&) {
            DebugUtil::console("[ModuleLoader] 初始化" + *activator + "模块主类出错！详情：\n");
        }
        bool async = false;
        if (module) {
            try {
                async = module->get_asyncInitialize();
            } catch (const std::exception&) {
                // A plugin that cannot answer is treated as synchronous, so it completes now and
                // holds nobody up.
                async = false;
            }
        }
        if (async) {
            // The strong binding keeps this loader alive until the timer has run or been cleared.
            // Completion is left to onModuleInitializedHandle.
            _asyncTimeOutId = setTimeout(bindMethodStrong(this, &ModuleLoader::asyncTimeOut), ASYNC_TIMEOUT_MS);
            return;
        }
    }
    // Set before the dispatch, so that a listener which asks for this loader again finds it
    // finished.
    _avalable = true;
    dispatchEvent(make<Event>(Event::COMPLETE));
}

void ModuleLoader::asyncTimeOut() {
    DebugUtil::console("[ModuleLoader] 模块 " + nameText() + " 异步初始化超时！");
    // A timeout counts as completion, not failure: the plugin becomes available and those waiting
    // for it continue.
    onModuleInitializedHandle(nullptr);
}

void ModuleLoader::onModuleInitializedHandle(Event*) {
    // The plugin's event and the timeout both lead here; the first to arrive completes the loader
    // and a later one is ignored.
    if (_avalable) return;
    clearTimeout(_asyncTimeOutId);
    // Zero tells the destructor that there is no timer left to clear.
    _asyncTimeOutId = 0;
    if (auto* module = dynamic_cast<IModuleBase*>(_moduleMain.asObject()))
        module->removeEventListener(ModuleLoaderEvent::MODULE_INITIALIZE,
                                    bindMethod(this, &ModuleLoader::onModuleInitializedHandle));
    _avalable = true;
    dispatchEvent(make<Event>(Event::COMPLETE));
}

RT_REGISTER_CLASS(ModuleLoader, "com.quenby.lumivo.moduleloader.ModuleLoader", EventDispatcher) {
    // The internal state is registered as well as the getters, so both spellings, _name and name,
    // can be read by name.
    RT_FIELD(_name);
    RT_FIELD(_loadVersion);
    RT_FIELD(_settingsXml);
    RT_FIELD(_settingsLoader);
    RT_FIELD(_avalable);
    RT_FIELD(_uncomplete);
    RT_FIELD(_moduleMain);
    RT_FIELD(_loadError);
    RT_FIELD(_version);
    RT_FIELD(_minVersion);
    RT_FIELD(_asyncTimeOutId);
    RT_FIELD(_moduleContextPath);
    RT_FIELD(_failCount);
    RT_METHOD(load);
    RT_METHOD(disposeSettingsLoader);
    RT_METHOD(onSettingsLoadIoError);
    RT_METHOD(onSettingsLoadComplete);
    RT_METHOD(onDepLoaderComplete);
    RT_METHOD(compareMinVersion);
    RT_METHOD(onDepLoaderError);
    RT_METHOD(removeDepLoaderEvent);
    RT_METHOD(loadModule);
    RT_METHOD(loadModuleProgram);
    RT_METHOD(onModuleSwfLoadComplete);
    RT_METHOD(asyncTimeOut);
    RT_METHOD(onModuleInitializedHandle);
    RT_GETTER(name);
    RT_GETTER(version);
    RT_GETTER(minVersion);
    RT_GETTER(avalable);
    RT_GETTER(settingsXml);
    RT_GETTER(moduleMain);
    b.staticMethod("compareVersion", &ModuleLoader::compareVersion);
}
