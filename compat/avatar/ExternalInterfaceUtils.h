#pragma once
// Finds the user's public address and city for converted code: a GET of ipApi, the first
// dotted address in its reply put into cityApi at every "%IP_ADDRESS%", a GET of that,
// and the callback called with {status, result: {ad_info: {city, adcode}}} mapped from
// the city reply's status and content.address_detail.city / city_code.
// Every lookup calls its callback exactly once: a failed request, a reply without an
// address or a city reply that is not JSON give the empty object. Singleton.
#include <optional>
#include "runtime/Dynamic.h"

class Event;

class ExternalInterfaceUtils : public Object {
    RT_CLASS(ExternalInterfaceUtils)
public:
    // Null until given; a lookup without an address answers the empty object.
    std::optional<String> ipApi;
    std::optional<String> cityApi;
    // Text of the last public-address reply.
    Dynamic ipObj;
    // The address found in it; null when it held none.
    Dynamic ipAdress;
    // The parsed city reply.
    Dynamic cityObj;
    Dynamic cityName;
    // The callback of the running lookup; a newer lookup replaces it.
    Dynamic funcObj;

    void getLocationInfo(const Dynamic& callback);
    // Completion of the public-address request and of the city request.
    void onComplete(Event* event);
    void onGetCity(Event* event);
    // A request of either step failed.
    void onFailed(Event* event);

    static Ref<ExternalInterfaceUtils> instance;
    // The first call also loads local storage.
    static Ref<ExternalInterfaceUtils> getInstance();

private:
    void request(const std::optional<String>& url, void (ExternalInterfaceUtils::*onDone)(Event*));
    void finish(const Dynamic& result);
};
