/*
 * Runs plugin start-up from one shared object. Launch values are gathered first and handed to
 * Flashvars, because activate builds the configuration path from the version held there. The
 * configuration names one loading plugin; once that completes, the definitions with a non-zero
 * priority are started. Each name gets one ModuleLoader, kept in a map, and its outcome raises a
 * counter and is passed on as an event of this object. When the two outcome counters add up to the
 * total, a batch event follows.
 */
#include "moduleloader/ModuleLoaderManager.h"

#include "kit/display/Error.h"
#include "kit/events/ErrorEvent.h"
#include "kit/events/IOErrorEvent.h"
#include "kit/utils/TimerQueue.h"
#include "moduleloader/ConfigLoader.h"
#include "moduleloader/DebugUtil.h"
#include "moduleloader/Flashvars.h"
#include "moduleloader/ModuleLoaderErrorEvent.h"
#include "moduleloader/ModuleLoaderEvent.h"
#include "moduleloader/ModuleUtil.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "runtime/Trace.h"
#include "compat/avatar/ExternalInterfaceUtils.h"
#include "compat/avatar/LocationAndJsFeild.h"
#include "compat/avatar/ObjectOperation.h"
#include "compat/avatar/SignOperation.h"
#include "compat/avatar/Utf8StringOperation.h"
#include "compat/avatar/Utils.h"
#include "compat/avatar/VectorOperation.h"

namespace {
const char* const kModuleLoaderManagerSource = "moduleloader/ModuleLoaderManager";
// An absent value becomes the word "null", in log lines and also in the configuration path that
// activate builds.
String text(const std::optional<String>& t) { return t ? *t : String("null"); }
String text(const Dynamic& v) { return v.isNull() ? String("null") : v.toString(); }
// Keeps absent apart from empty: an absent text becomes a null Dynamic, which checkName rejects.
Dynamic dyn(const std::optional<String>& t) { return t ? Dynamic(*t) : Dynamic(); }

// The launch keys read from the source, around the two taken from the launch parameters.
const char* const kFirstKeys[] = {"Version", "PosterUrl", "PosterBackColor", "Clientid", "Productid",
                                  "connectType", "SchemeId", "OpenModel", "IsCloudOrder", "OperationFlag",
                                  "DisOrderId", "OrderShortId", "Guid", "IsView", "Platform",
                                  "SourceApi", "IsBrandHome", "SaveModel", "apiHostUrl", "Domain"};
const char* const kLastKeys[] = {"Http", "NewHttpIdentifying", "HostName", "FindPWD"};
}  // namespace

Ref<ModuleLoaderManager> ModuleLoaderManager::_ajc_instance;

// Created on first use and then held by the static reference, so later calls share the same map
// and counters.
Ref<ModuleLoaderManager> ModuleLoaderManager::get_instance() {
    if (!_ajc_instance) _ajc_instance = make<ModuleLoaderManager>();
    return _ajc_instance;
}

ModuleLoaderManager::ModuleLoaderManager()
    : _testFlashVars(make<DynamicObject>()), _moduleLoaders(make<StringMap>()) {}

// Tests the text form, so a number such as 5 passes as "5", while null and "" raise an
// ArgumentError with code 2007.
void ModuleLoaderManager::checkName(const Dynamic& name) {
    if (name.isNull() || name.toString().empty()) ArgumentError::raise("Parameter name must be non-empty.", 2007);
}

// ---- Launch parameters ----

void ModuleLoaderManager::initTestVargs(const Dynamic& source) {
    // Null when the source is not an XML node; the two lambdas below choose by it between
    // attributes and object fields.
    FastXML* xml = source.as<FastXML>();
    auto read = [&](const char* key) {
        return xml ? xml->getAttribute(key) : ObjectOperation::getFieldByBracketInDynamic(source, Dynamic(key));
    };
    for (const char* key : kFirstKeys) _testFlashVars->setField(key, read(key));
    // These two come from Flashvars as it stands before readParams runs below; values for them in
    // the source are not consulted.
    _testFlashVars->setField("AuthCookie", dyn(Flashvars::AuthCookie));
    _testFlashVars->setField("Authcode", dyn(Flashvars::Authcode));
    for (const char* key : kLastKeys) _testFlashVars->setField(key, read(key));

    // Read as object fields, which an XML node does not have.
    auto field = [&](const char* key) {
        return xml ? Dynamic() : Utils::toString(ObjectOperation::getFieldByBracketInDynamic(source, Dynamic(key)), Dynamic());
    };
    Dynamic ipApi = field("get_ip_api");
    Dynamic cityApi = field("get_city_api");
    Ref<ExternalInterfaceUtils> lookup = ExternalInterfaceUtils::getInstance();
    lookup->setField("ipApi", ipApi);
    lookup->setField("cityApi", cityApi);
    trace(kModuleLoaderManagerSource, __LINE__, "get_city_api = " + text(cityApi));
    trace(kModuleLoaderManagerSource, __LINE__, "get_ip_api = " + text(ipApi));
    // Must come before initLocationAndJsFeild, which takes Domain, PosterUrl and connectType from
    // Flashvars and not from the source.
    Flashvars::readParams(Dynamic(_testFlashVars));
    initLocationAndJsFeild();
}

// Fills the shared location object from Flashvars. Search, hash, port and pathname are cleared to
// null on each call, and href takes the poster address.
void ModuleLoaderManager::initLocationAndJsFeild() {
    Ref<LocationAndJsFeild> location = LocationAndJsFeild::getInstance();
    if (Flashvars::Domain) {
        Ref<Array> parts = Utf8StringOperation::stringSplit(*Flashvars::Domain, Dynamic("/"));
        // With two parts or fewer, as in "host/app", there is no part 2; protocol, hostname and
        // origin then keep their earlier values.
        if (parts->length() > 2) {
            location->protocol = parts->get(0);
            location->hostname = parts->get(2);
            location->origin = Dynamic(parts->get(0).toString() + "//" + parts->get(2).toString());
        }
    }
    location->search = Dynamic();
    location->href = dyn(Flashvars::PosterUrl);
    location->hash = Dynamic();
    // Copied after the split so that it follows a hostname just set; without a usable Domain it
    // repeats the earlier one.
    location->host = location->hostname;
    location->port = Dynamic();
    location->pathname = Dynamic();
    location->connectType = Dynamic(std::to_string(Flashvars::connectType));
}

// ---- Activation and configuration ----

void ModuleLoaderManager::activate(const Ref<DisplayObject>& root) {
    // Checked before any state changes, so a null root leaves the start time, stage and root as
    // they were.
    if (!root) throwFault(Fault::NullObjectReference);
    // Start of the time measured in onModuleBatchLoaderComplete.
    _startTime = uint32_t(getTimer());
    _stage = root->get_stage();
    _root = root;
    // With Version "3" this gives "configs/lumivo-config_3.xml" in development and
    // "configs/lumivo-config_3.zpk" otherwise.
    String path = "configs/lumivo-config_" + text(Flashvars::Version) + (DebugUtil::get_IsDevelopment() ? ".xml" : ".zpk");
    loadConfig(ModuleUtil::getUrl(path));
}

void ModuleLoaderManager::loadConfig(const String& url) {
    auto loader = make<ConfigLoader>();
    // Both listeners are attached before load is called, so an outcome reported during that call
    // is still heard.
    loader->addEventListener(Event::COMPLETE, bindMethod(this, &ModuleLoaderManager::onLoadConfigComplete));
    loader->addEventListener(IOErrorEvent::IO_ERROR, bindMethod(this, &ModuleLoaderManager::onLoadConfigError));
    loader->load(url);
}

void ModuleLoaderManager::onLoadConfigComplete(Event* event) {
    auto* loader = event ? dynamic_cast<ConfigLoader*>(event->target.get()) : nullptr;
    if (!loader) return;
    DebugUtil::console("[ModuleLoader] config 文件加载成功");
    configData = loader->get_data();
    // Sorted here because onLoadingComplete starts the plugins in list order.
    VectorOperation::vectorSort(Dynamic(configData->pluginDefs),
                                Dynamic(bindMethod(this, &ModuleLoaderManager::priorityCompare)));
    // Declared outside the try so that the listener below is added only when a loader was
    // obtained; the catch returns first.
    Ref<ModuleLoader> loading;
    try {
        loading = loadModuleByName(dyn(configData->loadingModule->pluginName));
    } catch (const DynamicException& e) {
        // A loading element without a name: nothing can start.
        DebugUtil::console("[ModuleLoader] config 文件加载失败");
        trace(kModuleLoaderManagerSource, __LINE__, text(Utils::getErrorInformation(e.value(), "message")));
        return;
    }
    // The rest of the plugins hang on this listener: if the loading plugin reports an error
    // instead, onLoadingComplete is not reached.
    loading->addEventListener(Event::COMPLETE, bindMethod(this, &ModuleLoaderManager::onLoadingComplete));
}

// Only logs: there is no retry here, configData is untouched and no plugin is started.
void ModuleLoaderManager::onLoadConfigError(Event*) { DebugUtil::console("[ModuleLoader] config 文件加载失败"); }

// Negative when a has the lower priority, so 1 against 5 gives -4 and, by the usual sort
// convention, a comes first.
double ModuleLoaderManager::priorityCompare(PluginData* a, PluginData* b) {
    if (!a || !b) throwFault(Fault::NullObjectReference);
    return a->priority - b->priority;
}

// ---- Module loaders ----

Ref<ModuleLoader> ModuleLoaderManager::loadModuleByName(const Dynamic& name) {
    checkName(name);
    String key = name.toString();
    // A repeated name gets the loader it already has, whatever that loader's state, and counts
    // once in the total. A caller adding a listener to a finished loader must therefore look at
    // its state too.
    if (const Dynamic* existing = _moduleLoaders->map.find(key)) return existing->asRef<ModuleLoader>();
    DebugUtil::console("[ModuleLoader] 加载模块：" + key);
    auto loader = make<ModuleLoader>();
    // The manager listens before load starts and before the caller has the loader, so its
    // listeners are the first ones added.
    loader->addEventListener(Event::COMPLETE, bindMethod(this, &ModuleLoaderManager::onLoaderComplete));
    loader->addEventListener(ErrorEvent::ERROR, bindMethod(this, &ModuleLoaderManager::onLoaderError));
    std::optional<String> loadVersion = configData ? configData->getPluginVersionByName(key) : std::optional<String>("");
    loader->load(key, loadVersion);
    // Recorded and counted only after load returns; if load throws, neither the map nor the total
    // changes.
    _moduleLoaders->map.set(key, Dynamic(loader));
    ++_numTotalLoaders;
    return loader;
}

void ModuleLoaderManager::onLoadingComplete(Event*) {
    // Holding the list itself keeps it alive through the loop even if configData is replaced by
    // name meanwhile.
    Ref<VectorObject> defs = configData->pluginDefs;
    for (int i = 0; i < defs->length(); ++i) {
        PluginData* def = defs->items[size_t(i)].as<PluginData>();
        // Priority 0 means the definition is not started from here, though loadModuleByName can
        // still load it by name. Entries that are not PluginData are skipped as well.
        if (!def || SignOperation::equals(Dynamic(def->priority), Dynamic(0))) continue;
        try {
            loadModuleByName(dyn(def->pluginName));
        } catch (const DynamicException& e) {
            // A definition without a name; the others still start.
            DebugUtil::console("[ModuleLoader] 加载模块：" + text(def->pluginName) + " " + text(Utils::getErrorInformation(e.value(), "message")));
        }
    }
    // Registered after this event: the loading plugin's own batch is not timed.
    Ref<ModuleLoaderManager> self(this);
    // The captured reference keeps the manager alive until the timer fires.
    setTimeout(closure([self](const DynArgs&) {
                   self->addEventListener(ModuleLoaderEvent::MODULE_BATCH_LOADER_COMPLETE,
                                          bindMethod(self.get(), &ModuleLoaderManager::onModuleBatchLoaderComplete));
                   return Dynamic();
               }),
               0);
}

void ModuleLoaderManager::onLoaderComplete(Event* event) {
    auto* loader = event ? dynamic_cast<ModuleLoader*>(event->target.get()) : nullptr;
    if (!loader) return;
    // Holds the loader to the end of the handler, as it is still used after its listeners are
    // removed and host listeners have run.
    Ref<ModuleLoader> keep(loader);
    // Raised before the report, so a listener that reads the counters sees this plugin included.
    ++_numCompleteLoaders;
    DebugUtil::console("[ModuleLoader] 模块加载完成：" + text(loader->get_name()) + " 错误：" +
                       std::to_string(_numErrorLoaders) + " 成功：" + std::to_string(_numCompleteLoaders) + " 总共：" +
                       std::to_string(_numTotalLoaders));
    // Removing both listeners means a loader is counted under one outcome only, which the sum in
    // settled depends on.
    removeModuleLoaderEvent(loader);
    report(make<ModuleLoaderEvent>(ModuleLoaderEvent::MODULE_LOADER_COMPLETE, loader->get_name(),
                                   loader->get_settingsXml(), loader->get_moduleMain()));
    // Comes after the plugin's own event, so listeners hear of the last plugin before they hear
    // that the batch has ended.
    settled(loader);
}

void ModuleLoaderManager::onLoaderError(Event* event) {
    auto* loader = event ? dynamic_cast<ModuleLoader*>(event->target.get()) : nullptr;
    auto* error = dynamic_cast<ErrorEvent*>(event);
    // Both casts must succeed: the loader supplies the name, the event the text and code.
    if (!loader || !error) return;
    Ref<ModuleLoader> keep(loader);
    ++_numErrorLoaders;
    DebugUtil::console("[ModuleLoader] 模块加载失败：" + text(loader->get_name()) + error->text +
                       "  e.errorID:" + std::to_string(error->get_errorID()));
    removeModuleLoaderEvent(loader);
    report(make<ModuleLoaderErrorEvent>(ModuleLoaderErrorEvent::MODULE_LOADER_ERROR, loader->get_name(), error->text,
                                        error->get_errorID()));
    // A failure settles a plugin just as success does, so one failed plugin does not hold back the
    // batch event.
    settled(loader);
}

// With 5 loaders, 4 complete and 1 failed give 5 and the batch event goes out; with 3 and 1 it
// waits. The sum can match more than once, since later loads raise the total again. The event
// describes the loader that settled last, not the whole batch.
void ModuleLoaderManager::settled(ModuleLoader* loader) {
    if (_numTotalLoaders != _numCompleteLoaders + _numErrorLoaders) return;
    report(make<ModuleLoaderEvent>(ModuleLoaderEvent::MODULE_BATCH_LOADER_COMPLETE, loader->get_name(),
                                   loader->get_settingsXml(), loader->get_moduleMain()));
}

// Catches DynamicException only; other exception types pass through to the caller.
void ModuleLoaderManager::report(const Ref<Event>& event) {
    // A host listener that throws must not stop the counting, the batch or the plugin phase.
    try {
        dispatchEvent(event);
    } catch (const DynamicException& e) {
        trace(kModuleLoaderManagerSource, __LINE__, "[ModuleLoader] " + event->type + " 的监听出错：" + e.value().toString());
    }
}

void ModuleLoaderManager::removeModuleLoaderEvent(ModuleLoader* loader) {
    if (!loader) return;
    // Binds the method afresh, so removal relies on the dispatcher matching it with the one added
    // in loadModuleByName.
    loader->removeEventListener(Event::COMPLETE, bindMethod(this, &ModuleLoaderManager::onLoaderComplete));
    loader->removeEventListener(ErrorEvent::ERROR, bindMethod(this, &ModuleLoaderManager::onLoaderError));
}

void ModuleLoaderManager::onModuleBatchLoaderComplete(Event*) {
    // Unsigned subtraction stays right if the millisecond counter wraps once: a start of
    // 4294967290 and a present value of 10 give 16.
    uint32_t elapsed = uint32_t(getTimer()) - _startTime;
    DebugUtil::console("[ModuleLoader] 所有插件加载成功！用时：" + Dynamic(double(elapsed) / 1000).toString() + "s");
}

namespace {
// A weakly held display object as a field read and written by name.
template <class T>
void weakField(ClassBuilder<ModuleLoaderManager>& b, const char* name, WeakRef<T> ModuleLoaderManager::*p) {
    MemberInfo m;
    m.kind = MemberInfo::Kind::Field;
    m.name = name;
    // Locks the weak reference on each read, so the field reads as null once the display object is
    // gone.
    m.getter = [p](Object* o) { return Dynamic((static_cast<ModuleLoaderManager*>(o)->*p).lock()); };
    // Stores a weak reference only, so writing the field does not keep the object alive.
    m.setter = [p](Object* o, const Dynamic& v) { (static_cast<ModuleLoaderManager*>(o)->*p).reset(v.as<T>()); };
    b.info()->addMember(std::move(m));
}
}  // namespace

RT_REGISTER_CLASS(ModuleLoaderManager, "com.quenby.lumivo.moduleloader.ModuleLoaderManager", EventDispatcher) {
    RT_FIELD(userId);
    RT_FIELD(organId);
    RT_FIELD(isFactory);
    RT_FIELD(stage);
    RT_FIELD(_moduleLoaders);
    RT_FIELD(_numTotalLoaders);
    RT_FIELD(_numCompleteLoaders);
    RT_FIELD(_numErrorLoaders);
    RT_FIELD(apihost);
    RT_FIELD(hostUrl);
    RT_FIELD(version);
    RT_FIELD(configData);
    // These two are WeakRef members, so they go through weakField; the separate stage field above
    // is registered directly.
    weakField(b, "_stage", &ModuleLoaderManager::_stage);
    weakField(b, "_root", &ModuleLoaderManager::_root);
    RT_FIELD(_startTime);
    RT_FIELD(_testFlashVars);
    RT_GETTER(root);
    RT_GETTER(moduleLoaders);
    RT_GETTER(numTotalLoaders);
    RT_GETTER(numCompleteLoaders);
    RT_GETTER(numErrorLoaders);
    RT_METHOD(initTestVargs);
    RT_METHOD(initLocationAndJsFeild);
    RT_METHOD(activate);
    RT_METHOD(loadConfig);
    RT_METHOD(loadModuleByName);
    RT_METHOD(getFlashVars);
    RT_METHOD(get_stage);
    RT_METHOD(removeModuleLoaderEvent);
    RT_METHOD(priorityCompare);
    RT_METHOD(onLoadConfigComplete);
    RT_METHOD(onLoadConfigError);
    RT_METHOD(onLoadingComplete);
    RT_METHOD(onLoaderComplete);
    RT_METHOD(onLoaderError);
    RT_METHOD(onModuleBatchLoaderComplete);
    b.staticField("_ajc_instance", &ModuleLoaderManager::_ajc_instance);
    // The null setter makes this property read-only by name; reading it creates the manager if
    // there is none yet.
    b.staticProperty("instance", &ModuleLoaderManager::get_instance, nullptr);
    b.staticMethod("get_instance", &ModuleLoaderManager::get_instance);
}
