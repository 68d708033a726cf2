/*
 * Looks up the user's city with two chained web requests. The first reply is searched for an IP
 * address, which is put into the second request's address; the JSON that comes back is reshaped
 * and handed to the callback. Failures handled here pass an empty object instead, so the callback
 * should test for result. The single instance holds the callback and the latest replies, so run
 * one lookup at a time: a new call replaces the callback of one still running.
 */
#include "compat/avatar/ExternalInterfaceUtils.h"

#include "kit/net/URLLoader.h"
#include "kit/net/URLRequest.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Containers.h"
#include "runtime/Exception.h"
#include "runtime/Json.h"
#include "runtime/Trace.h"
#include "compat/avatar/EregOperation.h"
#include "compat/avatar/LocalStorage.h"
#include "compat/avatar/Utils.h"

namespace {
constexpr const char* kExternalInterfaceUtilsSource = "compat/avatar/ExternalInterfaceUtils";
// The mark in cityApi that gives way to the address found.
const String kPlaceholder = "%IP_ADDRESS%";

// A member of a reply object; null when the value is no object or lacks it.
Dynamic member(const Dynamic& v, const char* name) {
    Object* o = v.isObject() ? v.asObject() : nullptr;
    if (!o) return Dynamic();
    // Fields added at run time come first, then declared members. The findMember test keeps
    // getField from being asked for a name the class lacks.
    if (OpenFields* f = o->openFields(); f && f->has(name)) return f->get(name);
    return o->getClass()->findMember(name) ? o->getField(name) : Dynamic();
}

// The search resumes after the inserted text, so a replacement that contains the mark is not
// replaced again. The text searched for must not be empty, since that is found at every position.
String replaceAll(String text, const String& from, const String& to) {
    for (size_t at = text.find(from); at != String::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

Dynamic replyText(Event* event) {
    Object* target = event ? event->target.get() : nullptr;
    if (!target) throwFault(Fault::NullObjectReference);
    return Utils::toString(target->getField("data"));
}
}  // namespace

Ref<ExternalInterfaceUtils> ExternalInterfaceUtils::instance;

// The first call also loads the local storage. The instance is set before that, so a call made
// during loading gets the same object.
Ref<ExternalInterfaceUtils> ExternalInterfaceUtils::getInstance() {
    if (!instance) {
        instance = make<ExternalInterfaceUtils>();
        LocalStorage::loadLocalStorage();
    }
    return instance;
}

void ExternalInterfaceUtils::getLocationInfo(const Dynamic& callback) {
    // Stored before the request, because a missing address finishes at once and the callback then
    // runs before this method returns.
    funcObj = callback;
    request(ipApi, &ExternalInterfaceUtils::onComplete);
}

// Serves both steps; onDone names the handler for the reply. No address ends the lookup without a
// request.
void ExternalInterfaceUtils::request(const std::optional<String>& url, void (ExternalInterfaceUtils::*onDone)(Event*)) {
    if (!url) {
        trace(kExternalInterfaceUtilsSource, __LINE__, "[Error] location lookup request failed: no address");
        finish(Dynamic(make<DynamicObject>()));
        return;
    }
    auto loader = make<URLLoader>();
    // The listeners go on before load, so an event sent during that call is not missed.
    loader->addEventListener(Event::COMPLETE, bindMethod(this, onDone));
    loader->addEventListener("ioError", bindMethod(this, &ExternalInterfaceUtils::onFailed));
    loader->addEventListener("securityError", bindMethod(this, &ExternalInterfaceUtils::onFailed));
    try {
        // A running load keeps its loader alive until it settles.
        loader->load(make<URLRequest>(*url).get());
    } catch (const DynamicException& e) {
        trace(kExternalInterfaceUtilsSource, __LINE__, "[Error] location lookup request failed: " + String(e.what()));
        finish(Dynamic(make<DynamicObject>()));
    }
}

void ExternalInterfaceUtils::onComplete(Event* event) {
    ipObj = replyText(event);
    // A reply without an address must not reuse the previous lookup's.
    ipAdress = Dynamic();
    Dynamic found = EregOperation::match(Dynamic("(\\d{1,3}\\.){3}\\d{1,3}"), Dynamic(""), ipObj.toString());
    if (auto* list = found.as<Array>()) ipAdress = list->get(0);
    if (ipAdress.isNull()) {
        trace(kExternalInterfaceUtilsSource, __LINE__, "[Error] location lookup: no address in the reply");
        finish(Dynamic(make<DynamicObject>()));
        return;
    }
    // Stays unset when cityApi is missing; request then reports it and finishes.
    std::optional<String> city;
    if (cityApi) city = replaceAll(*cityApi, kPlaceholder, ipAdress.toString());
    request(city, &ExternalInterfaceUtils::onGetCity);
}

void ExternalInterfaceUtils::onGetCity(Event* event) {
    Dynamic text = replyText(event);
    try {
        cityObj = Json::parse(text.toString());
    } catch (const DynamicException& e) {
        trace(kExternalInterfaceUtilsSource, __LINE__, "[Error] location lookup: " + String(e.what()));
        cityObj = Dynamic();
        finish(Dynamic(make<DynamicObject>()));
        return;
    }
    // A reply that is JSON null leaves this object empty, just like a failure.
    auto c = make<DynamicObject>();
    if (!cityObj.isNull()) {
        // member accepts null, so a reply lacking either level gives a null city. A reply with
        // status 0, city "X" and city_code 131 becomes result.ad_info with city "X" and adcode
        // 131, and status 0 beside result.
        Dynamic detail = member(member(cityObj, "content"), "address_detail");
        Dynamic city = member(detail, "city");
        auto a = make<DynamicObject>();
        a->setField("city", city.isNull() ? city : Dynamic(city.toString()));
        a->setField("adcode", Dynamic(member(detail, "city_code").toInt()));
        auto b = make<DynamicObject>();
        b->setField("ad_info", Dynamic(a));
        c->setField("result", Dynamic(b));
        c->setField("status", Dynamic(member(cityObj, "status").toInt()));
    }
    finish(Dynamic(c));
}

// Ends the lookup for an ioError or securityError from either request.
void ExternalInterfaceUtils::onFailed(Event* event) {
    trace(kExternalInterfaceUtilsSource, __LINE__, "[Error] location lookup failed: " + (event ? event->toString() : String("null")));
    finish(Dynamic(make<DynamicObject>()));
}

// The callback is kept after the call, so it stays referenced until another lookup replaces it.
void ExternalInterfaceUtils::finish(const Dynamic& result) {
    if (funcObj.isNull()) return;
    funcObj.call({result});
}

// The two address fields are published by name along with the reply fields, while request,
// onFailed and finish are not.
RT_REGISTER_CLASS(ExternalInterfaceUtils, "ExternalInterfaceUtils", Object) {
    RT_FIELD(ipApi);
    RT_FIELD(cityApi);
    RT_FIELD(ipObj);
    RT_FIELD(ipAdress);
    RT_FIELD(cityObj);
    RT_FIELD(cityName);
    RT_FIELD(funcObj);
    RT_METHOD(getLocationInfo);
    RT_METHOD(onComplete);
    RT_METHOD(onGetCity);
    b.staticField("instance", &ExternalInterfaceUtils::instance);
    b.staticMethod("getInstance", &ExternalInterfaceUtils::getInstance);
}
