/*
 * Requests one configuration over the network and turns the answer into a ConfigData. load()
 * starts the request and returns; later either onLoadComplete or onLoadIoError runs as the
 * request's listener and passes the outcome on as an event of this object. The records are built
 * in a local object and stored in _data just before "complete" goes out, so a listener finds them
 * finished.
 */
#include "moduleloader/ConfigLoader.h"

#include "kit/utils/ByteArray.h"
#include "kit/display/Error.h"
#include "kit/events/IOErrorEvent.h"
#include "kit/events/SecurityErrorEvent.h"
#include "kit/net/URLLoader.h"
#include "kit/net/URLLoaderDataFormat.h"
#include "kit/net/URLRequest.h"
#include "moduleloader/DebugUtil.h"
#include "moduleloader/ModuleUtil.h"
#include "moduleloader/PluginData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "runtime/Math.h"
#include "compat/avatar/Utils.h"

namespace {
// Keeps a missing attribute (null) apart from one that is present but empty.
std::optional<String> attribute(FastXML* node, const char* name) {
    Dynamic v = node->getAttribute(name);
    if (v.isNull()) return std::nullopt;
    return v.toString();
}

// A thrown Error contributes its message; another thrown value, such as the plain texts thrown in
// onLoadComplete, is used in its text form.
String failureText(const DynamicException& e) {
    if (Error* err = asError(e.value())) return err->message;
    return e.value().toString();
}
}  // namespace

ConfigLoader::ConfigLoader() = default;

void ConfigLoader::load(const String& url) {
    auto loader = make<URLLoader>();
    // The request's listeners keep this loader alive until it answers: nobody else holds it.
    Ref<ConfigLoader> self(this);
    loader->addEventListener(Event::COMPLETE, closure([self](const DynArgs& a) {
        self->onLoadComplete(a.empty() ? nullptr : a[0].as<Event>());
        return Dynamic();
    }));
    // One closure serves both kinds of failure; onLoadIoError tells them apart by the event's
    // type.
    auto failed = closure([self](const DynArgs& a) {
        self->onLoadIoError(a.empty() ? nullptr : a[0].as<Event>());
        return Dynamic();
    });
    loader->addEventListener(IOErrorEvent::IO_ERROR, failed);
    // A refused request is a failure too; unreported, the host would wait forever.
    loader->addEventListener(SecurityErrorEvent::SECURITY_ERROR, failed);
    // The decoder takes a ByteArray, so the answer must arrive as bytes, and the format has to be
    // set before the request starts.
    loader->dataFormat = URLLoaderDataFormat::BINARY;
    String address = url;
    if (DebugUtil::get_IsDevelopment()) address += "?v=" + Dynamic(Math::random()).toString();
    loader->load(make<URLRequest>(address).get());
}

void ConfigLoader::onLoadComplete(Event* event) {
    auto* loader = event ? dynamic_cast<URLLoader*>(event->target.get()) : nullptr;
    // Without a URLLoader as the event's target there are no bytes to read, and the call ends with
    // no event dispatched.
    if (!loader) return;
    Ref<ConfigData> data;
    try {
        Ref<FastXML> xml = ModuleUtil::decodeZpkToXml(loader->data.asRef<ByteArray>());
        // Stored before the elements are checked, so it also holds a document that decoded but
        // lacks one of them.
        _configXml = xml;
        Ref<FastXML> loading = xml->getChildren("loading")->get(0);
        Ref<FastXML> defs = xml->getChildren("plugin-defs")->get(0);
        // The thrown text lands in the catch below and becomes the end of the reported message.
        // When both elements are missing, the loading one is named.
        if (!loading || !defs) throwValue(Dynamic(!loading ? "no loading element" : "no plugin-defs element"));
        data = make<ConfigData>();
        auto loadingModule = make<PluginData>();
        loadingModule->pluginName = attribute(loading.get(), "name");
        loadingModule->version = attribute(loading.get(), "version");
        data->loadingModule = loadingModule;
        Ref<FastXMLList> plugins = defs->getChildren("plugin");
        for (int i = 0; i < plugins->length(); ++i) {
            Ref<FastXML> node = plugins->get(i);
            auto def = make<PluginData>();
            def->pluginName = attribute(node.get(), "name");
            def->version = attribute(node.get(), "version");
            // Priority is kept as a number, unlike name and version, because the definitions are
            // later sorted by it.
            def->priority = Utils::castToFloat(node->getAttribute("priority"));
            data->pluginDefs->push(Dynamic(def));
        }
    } catch (const DynamicException& e) {
        // A file that arrived but cannot be used is reported like one that did not arrive,
        // so that its listener learns of it.
        dispatchEvent(make<IOErrorEvent>(IOErrorEvent::IO_ERROR, false, false,
                                         "插件配置文件无法解码或解析：" + failureText(e), ERROR_ID));
        // _data has not been touched, so a failed load leaves it as it was.
        return;
    }
    _data = data;
    dispatchEvent(make<Event>(Event::COMPLETE));
}

void ConfigLoader::onLoadIoError(Event* event) {
    auto* error = dynamic_cast<ErrorEvent*>(event);
    if (!error) return;
    // The original event is still being dispatched by the request, so a copy is sent from here. A
    // refusal is rebuilt as an ioError with its text and code, which leaves listeners a single
    // failure type to handle.
    if (error->type == IOErrorEvent::IO_ERROR)
        dispatchEvent(error->clone());
    else
        dispatchEvent(make<IOErrorEvent>(IOErrorEvent::IO_ERROR, false, false, error->text, error->get_errorID()));
}

RT_REGISTER_CLASS(ConfigLoader, "com.quenby.lumivo.moduleloader.ConfigLoader", EventDispatcher) {
    RT_FIELD(_configXml);
    RT_FIELD(_data);
    RT_METHOD(load);
    RT_GETTER(data);
    RT_METHOD(onLoadComplete);
    RT_METHOD(onLoadIoError);
}
