#pragma once
// The plugin loader's launch parameters: one static per parameter, read and written by name
// by hosts and plugins. readParams fills part of the table from a parameter object.
#include <optional>
#include "runtime/Dynamic.h"

class Flashvars : public Object {
    RT_CLASS(Flashvars)
public:
    using Text = std::optional<String>;  // null until set

    static Text BBSServerUrl;
    static Text RootTarvoUrl;
    static Text AdminRootTarvoUrl;
    static Text SevicesMarketTarvoUrl;
    static bool UITest;
    static bool Encrypt;
    // Names the plugin configuration.
    static Text Version;
    // The base of every address the plugin loader builds.
    static Text Domain;
    static Text NewHttpIdentifying;
    static Text userId;
    static Text organId;
    static bool factoryFlag;
    static int PosterBackColor;
    static Text SourceApi;
    static Text GetQuelmTokenFormat;
    static Text RequestQuelmFormat;
    static Text PanoramaUrl;
    static Text R;
    static Text IsBrandHome;
    static Text Authcode;
    static Text AuthCookie;
    static Text Http;
    static Text apiHostUrl;
    static Text PosterUrl;
    static Text hostName;
    static int connectType;
    static Text Clientid;
    static Text SchemeId;
    static Text OpenModel;
    static bool IsCloudOrder;
    static bool OperationFlag;
    static Text DisOrderId;
    static Text OrderShortId;
    static Text Guid;
    static bool IsView;
    static Text Platform;
    static Text SaveModel;
    static Text cacheFileter_url;
    static Text cacheFileter_filterWords;
    static Text get_city_api;
    static Text get_ip_api;

    // The host name of the maker's main web site, without scheme or path: a deployment
    // setting, kept in this one place.
    static const char* const ROOT_TARVO_HOST;

    // Fills the statics that have a key from params (an anonymous object, a map or an object
    // with fields); a missing key reads as null. Every call overwrites all of them.
    static void readParams(const Dynamic& params);
};
