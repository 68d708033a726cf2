/*
 * Keeps the launch parameters as static variables shared by the whole program, and fills part of
 * them from the host's parameter object. readParams looks up keys through entry and textOf, which
 * turn a missing text into null, then lets a colour kept in the browser's localStorage replace the
 * one passed in. The statics are registered by address, so a write by name and a read from C++
 * meet in the same variable. Domain and Version have to be filled before the plugin loader builds
 * addresses from them.
 */
#include "moduleloader/Flashvars.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Containers.h"
#include "compat/avatar/EregOperation.h"
#include "compat/avatar/InterfaceOperation.h"
#include "compat/avatar/ObjectOperation.h"
#include "compat/avatar/SignOperation.h"
#include "compat/avatar/Utils.h"

Flashvars::Text Flashvars::BBSServerUrl;
Flashvars::Text Flashvars::RootTarvoUrl;
Flashvars::Text Flashvars::AdminRootTarvoUrl;
Flashvars::Text Flashvars::SevicesMarketTarvoUrl;
// The flags are plain bool, so by name they read false before readParams has run, where the texts
// read null.
bool Flashvars::UITest = false;
bool Flashvars::Encrypt = false;
Flashvars::Text Flashvars::Version;
Flashvars::Text Flashvars::Domain;
Flashvars::Text Flashvars::NewHttpIdentifying;
// readParams does not touch userId and organId; they stay null until somebody writes them by name.
Flashvars::Text Flashvars::userId;
Flashvars::Text Flashvars::organId;
bool Flashvars::factoryFlag = false;
// Zero doubles as "no colour stored" in readParams.
int Flashvars::PosterBackColor = 0;
Flashvars::Text Flashvars::SourceApi;
// From here to IsBrandHome readParams leaves the values alone, so what a host wrote before the
// call survives it.
Flashvars::Text Flashvars::GetQuelmTokenFormat;
Flashvars::Text Flashvars::RequestQuelmFormat;
Flashvars::Text Flashvars::PanoramaUrl;
Flashvars::Text Flashvars::R;
Flashvars::Text Flashvars::IsBrandHome;
Flashvars::Text Flashvars::Authcode;
Flashvars::Text Flashvars::AuthCookie;
Flashvars::Text Flashvars::Http;
Flashvars::Text Flashvars::apiHostUrl;
Flashvars::Text Flashvars::PosterUrl;
Flashvars::Text Flashvars::hostName;
// Starts at 7, not 0. This static and those below it down to get_ip_api are likewise outside
// readParams and keep what was last written to them.
int Flashvars::connectType = 7;
Flashvars::Text Flashvars::Clientid;
Flashvars::Text Flashvars::SchemeId;
Flashvars::Text Flashvars::OpenModel;
bool Flashvars::IsCloudOrder = false;
bool Flashvars::OperationFlag = false;
Flashvars::Text Flashvars::DisOrderId;
Flashvars::Text Flashvars::OrderShortId;
Flashvars::Text Flashvars::Guid;
bool Flashvars::IsView = false;
Flashvars::Text Flashvars::Platform;
Flashvars::Text Flashvars::SaveModel;
Flashvars::Text Flashvars::cacheFileter_url;
Flashvars::Text Flashvars::cacheFileter_filterWords;
Flashvars::Text Flashvars::get_city_api;
Flashvars::Text Flashvars::get_ip_api;

// The owner has not named the production host yet.
const char* const Flashvars::ROOT_TARVO_HOST = "localhost";

namespace {
// Looks the key up as the script form params[key] would, which lets one function serve the
// different kinds of parameter object.
Dynamic entry(const Dynamic& params, const char* key) {
    return ObjectOperation::getFieldByBracketInDynamic(params, Dynamic(key));
}

// Passes null as the default of the conversion, so a missing key comes back as null and is not
// mistaken for an empty text.
Flashvars::Text textOf(const Dynamic& params, const char* key) {
    Dynamic t = Utils::toString(entry(params, key), Dynamic());
    if (t.isNull()) return std::nullopt;
    return t.toString();
}
}  // namespace

// Can be called again: a key that is absent the second time sets its text back to null, so values
// from two calls do not mix.
void Flashvars::readParams(const Dynamic& params) {
    InterfaceOperation::externalInterfaceCall(Dynamic("console.log"),
                                              Dynamic(Array::of({Dynamic("[ModuleLoader] params:"), params})));
    PosterUrl = textOf(params, "PosterUrl");
    // The key differs from the static's name here, as it also does for HostName, AdminUrl,
    // SevicesMarketUrl and IsFactory; renaming one side must leave the key that hosts send.
    BBSServerUrl = textOf(params, "BBSUrl");
    Version = textOf(params, "Version");
    Http = textOf(params, "Http");
    NewHttpIdentifying = textOf(params, "NewHttpIdentifying");
    Domain = textOf(params, "Domain");
    SourceApi = textOf(params, "SourceApi");
    hostName = textOf(params, "HostName");
    apiHostUrl = textOf(params, "apiHostUrl");
    // Taken from the constant, not from params, so a host cannot set it through this call, and a
    // value written by name earlier is replaced.
    RootTarvoUrl = String(ROOT_TARVO_HOST);
    AdminRootTarvoUrl = textOf(params, "AdminUrl");
    SevicesMarketTarvoUrl = textOf(params, "SevicesMarketUrl");
    // This flag is on for "1", whereas UITest and Encrypt below are on for "true"; a missing key
    // leaves them off.
    factoryFlag = SignOperation::equals(entry(params, "IsFactory"), Dynamic("1"));
    // Read as it came, then each whitespace character is replaced by a plus sign: "ab cd" becomes
    // "ab+cd". Decoding a query string turns a plus into a space, and this turns it back.
    Authcode = textOf(params, "Authcode");
    AuthCookie = textOf(params, "AuthCookie");
    // A missing code stays null rather than becoming the text "null".
    if (Authcode) Authcode = EregOperation::replace("\\s", "g", *Authcode, "+");
    UITest = SignOperation::equals(entry(params, "UITest"), Dynamic("true"));
    Encrypt = SignOperation::equals(entry(params, "Encrypt"), Dynamic("true"));
    // Must come before the stored colour is looked at, since that one replaces it.
    PosterBackColor = Utils::parseInt(entry(params, "PosterBackColor"));
    // Runs in the page through the script bridge; the empty array means the function gets no
    // arguments.
    Dynamic stored = InterfaceOperation::externalInterfaceCall(
        Dynamic("function(){return localStorage['PosterBackColor'];}"), Dynamic(make<Array>()));
    // A stored value that parses to 0 counts as absent: the parameter's colour stands and the
    // entry is not deleted.
    if (Utils::parseInt(stored) != 0) {
        PosterBackColor = Utils::parseInt(stored);
        // Deleting the entry makes it count once. With 255 in params and "1024" stored, this call
        // ends with 1024; the next one finds no entry and gives 255, unless the page has stored a
        // colour again.
        InterfaceOperation::externalInterfaceCall(Dynamic("function(){delete localStorage['PosterBackColor'];}"),
                                                  Dynamic(make<Array>()));
    }
}

RT_REGISTER_CLASS(Flashvars, "com.quenby.lumivo.moduleloader.Flashvars", Object) {
    b.noFactory();
    // The names are what hosts and plugins use, so they are kept letter for letter, odd spellings
    // included.
    b.staticField("BBSServerUrl", &Flashvars::BBSServerUrl);
    b.staticField("RootTarvoUrl", &Flashvars::RootTarvoUrl);
    b.staticField("AdminRootTarvoUrl", &Flashvars::AdminRootTarvoUrl);
    b.staticField("SevicesMarketTarvoUrl", &Flashvars::SevicesMarketTarvoUrl);
    b.staticField("UITest", &Flashvars::UITest);
    b.staticField("Encrypt", &Flashvars::Encrypt);
    b.staticField("Version", &Flashvars::Version);
    b.staticField("Domain", &Flashvars::Domain);
    b.staticField("NewHttpIdentifying", &Flashvars::NewHttpIdentifying);
    b.staticField("userId", &Flashvars::userId);
    b.staticField("organId", &Flashvars::organId);
    b.staticField("factoryFlag", &Flashvars::factoryFlag);
    b.staticField("PosterBackColor", &Flashvars::PosterBackColor);
    b.staticField("SourceApi", &Flashvars::SourceApi);
    b.staticField("GetQuelmTokenFormat", &Flashvars::GetQuelmTokenFormat);
    b.staticField("RequestQuelmFormat", &Flashvars::RequestQuelmFormat);
    b.staticField("PanoramaUrl", &Flashvars::PanoramaUrl);
    b.staticField("R", &Flashvars::R);
    b.staticField("IsBrandHome", &Flashvars::IsBrandHome);
    b.staticField("Authcode", &Flashvars::Authcode);
    b.staticField("AuthCookie", &Flashvars::AuthCookie);
    b.staticField("Http", &Flashvars::Http);
    b.staticField("apiHostUrl", &Flashvars::apiHostUrl);
    b.staticField("PosterUrl", &Flashvars::PosterUrl);
    b.staticField("hostName", &Flashvars::hostName);
    b.staticField("connectType", &Flashvars::connectType);
    b.staticField("Clientid", &Flashvars::Clientid);
    b.staticField("SchemeId", &Flashvars::SchemeId);
    b.staticField("OpenModel", &Flashvars::OpenModel);
    b.staticField("IsCloudOrder", &Flashvars::IsCloudOrder);
    b.staticField("OperationFlag", &Flashvars::OperationFlag);
    b.staticField("DisOrderId", &Flashvars::DisOrderId);
    b.staticField("OrderShortId", &Flashvars::OrderShortId);
    b.staticField("Guid", &Flashvars::Guid);
    b.staticField("IsView", &Flashvars::IsView);
    b.staticField("Platform", &Flashvars::Platform);
    b.staticField("SaveModel", &Flashvars::SaveModel);
    b.staticField("cacheFileter_url", &Flashvars::cacheFileter_url);
    b.staticField("cacheFileter_filterWords", &Flashvars::cacheFileter_filterWords);
    b.staticField("get_city_api", &Flashvars::get_city_api);
    b.staticField("get_ip_api", &Flashvars::get_ip_api);
    // Registered with the fields, so that a host can fill the table without a C++ call.
    b.staticMethod("readParams", &Flashvars::readParams);
}
