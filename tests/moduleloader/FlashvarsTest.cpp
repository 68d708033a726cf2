/*
 * Checks how launch parameters travel from a dynamic object or map, through Flashvars::readParams,
 * into typed statics. Results are read both by name through the class registry and directly from
 * the C++ members, so the two views must agree. Since the statics are global, the tests run on the
 * LoaderTest fixture, which saves them before a test and puts them back afterwards. One read
 * replaces the values of the previous one, except for statics that no key fills.
 */
#include <gtest/gtest.h>

#include "LoaderTestSupport.h"
#include "moduleloader/Flashvars.h"
#include "runtime/ClassInfo.h"
#include "runtime/Containers.h"

using namespace loadertest;

namespace {
ClassInfo* flashvars() { return ClassRegistry::find("com.quenby.lumivo.moduleloader.Flashvars"); }
// Null gets a marker of its own, so an unset text can't pass for an empty one when values are
// compared as text.
String flashvarsText(const Dynamic& v) { return v.isNull() ? String("<null>") : v.toString(); }

// The fixture's save and restore is what lets the first-values test hold whatever order the tests
// run in.
class FlashvarsTest : public LoaderTest {};
}  // namespace

TEST_F(FlashvarsTest, StaticsAreDeclaredInOrderWithTheirInitialValues) {
    // Methods are registered among the statics too, so only entries of kind Field are collected.
    std::vector<String> names;
    for (auto& s : flashvars()->statics())
        if (s.kind == StaticInfo::Kind::Field) names.push_back(s.name);
    std::vector<String> expected = {
        "BBSServerUrl", "RootTarvoUrl", "AdminRootTarvoUrl", "SevicesMarketTarvoUrl", "UITest", "Encrypt", "Version",
        "Domain", "NewHttpIdentifying", "userId", "organId", "factoryFlag", "PosterBackColor", "SourceApi",
        "GetQuelmTokenFormat", "RequestQuelmFormat", "PanoramaUrl", "R", "IsBrandHome", "Authcode", "AuthCookie",
        "Http", "apiHostUrl", "PosterUrl", "hostName", "connectType", "Clientid", "SchemeId", "OpenModel",
        "IsCloudOrder", "OperationFlag", "DisOrderId", "OrderShortId", "Guid", "IsView", "Platform", "SaveModel",
        "cacheFileter_url", "cacheFileter_filterWords", "get_city_api", "get_ip_api"};
    // The comparison covers order as well as content: a field that is added, moved or renamed in
    // the class needs the same change in this list.
    EXPECT_EQ(names, expected);
    // The program's first values (nothing in this binary has called readParams).
    for (auto& name : names) {
        // Two numbers have fixed first values. For the rest the stored type decides: a bool must
        // be false, and anything else must be null, not empty text.
        Dynamic v = flashvars()->getStatic(name);
        if (name == "connectType") EXPECT_EQ(v, Dynamic(7));
        else if (name == "PosterBackColor") EXPECT_EQ(v, Dynamic(0));
        else if (v.isBool()) EXPECT_FALSE(v.asBool()) << name;
        else EXPECT_TRUE(v.isNull()) << name;
    }
}

// Each row puts one key into a new object, so the expected value comes from that key alone. The
// flags differ in what they accept: IsFactory takes 1 or "1" but not "true", while UITest takes
// the text "true" but neither the bool true nor "1". In Authcode a space, a tab and a newline each
// become a plus, while AuthCookie keeps its space. PosterBackColor cuts 12.9 to 12 and reads "red"
// as 0.
TEST_F(FlashvarsTest, ReadParamsCopiesTextsAndReadsFlagsLoosely) {
    struct Case {
        const char* key;
        Dynamic value;
        // The static's name can differ from the key, as with BBSUrl, which lands in BBSServerUrl.
        const char* target;
        Dynamic expected;
    } cases[] = {
        {"IsFactory", Dynamic(1), "factoryFlag", Dynamic(true)},
        {"IsFactory", Dynamic("1"), "factoryFlag", Dynamic(true)},
        {"IsFactory", Dynamic("true"), "factoryFlag", Dynamic(false)},
        {"IsFactory", Dynamic(true), "factoryFlag", Dynamic(false)},
        {"UITest", Dynamic("true"), "UITest", Dynamic(true)},
        {"UITest", Dynamic(true), "UITest", Dynamic(false)},
        {"UITest", Dynamic("1"), "UITest", Dynamic(false)},
        {"Encrypt", Dynamic("true"), "Encrypt", Dynamic(true)},
        {"Encrypt", Dynamic(1), "Encrypt", Dynamic(false)},
        {"Authcode", Dynamic("a b\tc\nd"), "Authcode", Dynamic("a+b+c+d")},
        {"PosterBackColor", Dynamic("255"), "PosterBackColor", Dynamic(255)},
        {"PosterBackColor", Dynamic(12.9), "PosterBackColor", Dynamic(12)},
        {"PosterBackColor", Dynamic("red"), "PosterBackColor", Dynamic(0)},
        {"Version", Dynamic(5), "Version", Dynamic("5")},
        {"BBSUrl", Dynamic("b"), "BBSServerUrl", Dynamic("b")},
        {"AdminUrl", Dynamic("adm"), "AdminRootTarvoUrl", Dynamic("adm")},
        {"SevicesMarketUrl", Dynamic("m"), "SevicesMarketTarvoUrl", Dynamic("m")},
        {"HostName", Dynamic("h"), "hostName", Dynamic("h")},
        {"AuthCookie", Dynamic("c k"), "AuthCookie", Dynamic("c k")},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(String(c.key) + "=" + c.value.toString());
        auto params = make<DynamicObject>();
        params->setField(c.key, c.value);
        Flashvars::readParams(Dynamic(params));
        EXPECT_EQ(flashvarsText(flashvars()->getStatic(c.target)), flashvarsText(c.expected));
        // The root address is the fixed host after each read, whichever key was given.
        EXPECT_EQ(flashvars()->getStatic("RootTarvoUrl"), Dynamic(Flashvars::ROOT_TARVO_HOST));
    }
}

// The first read fills texts, flags and the colour with values unlike their defaults. The second
// gets an empty object, so a value that readParams left alone would still be there and fail the
// checks.
TEST_F(FlashvarsTest, EverySecondReadStartsAgainFromTheNewObject) {
    auto full = make<StringMap>();
    // Each value carries its key, so Domain must hold "v-Domain" and a mix-up with another key
    // would show.
    for (const char* key : {"PosterUrl", "BBSUrl", "Version", "Http", "NewHttpIdentifying", "Domain", "SourceApi",
                            "HostName", "apiHostUrl", "AdminUrl", "SevicesMarketUrl", "Authcode", "AuthCookie"})
        full->map.set(key, Dynamic(String("v-") + key));
    full->map.set("IsFactory", Dynamic("1"));
    full->map.set("UITest", Dynamic("true"));
    full->map.set("Encrypt", Dynamic("true"));
    full->map.set("PosterBackColor", Dynamic(99));
    Flashvars::readParams(Dynamic(full));  // a map is read like an object
    EXPECT_EQ(Flashvars::Domain, std::optional<String>("v-Domain"));
    EXPECT_EQ(Flashvars::hostName, std::optional<String>("v-HostName"));
    EXPECT_TRUE(Flashvars::factoryFlag && Flashvars::UITest && Flashvars::Encrypt);
    EXPECT_EQ(Flashvars::PosterBackColor, 99);

    Flashvars::readParams(Dynamic(make<DynamicObject>()));
    // The members are optional strings, and a missing key must leave them without a value, which
    // is not the same as an empty string.
    for (auto* t : {&Flashvars::PosterUrl, &Flashvars::BBSServerUrl, &Flashvars::Version, &Flashvars::Http,
                    &Flashvars::NewHttpIdentifying, &Flashvars::Domain, &Flashvars::SourceApi, &Flashvars::hostName,
                    &Flashvars::apiHostUrl, &Flashvars::AdminRootTarvoUrl, &Flashvars::SevicesMarketTarvoUrl,
                    &Flashvars::Authcode, &Flashvars::AuthCookie})
        EXPECT_FALSE(t->has_value());
    EXPECT_FALSE(Flashvars::factoryFlag || Flashvars::UITest || Flashvars::Encrypt);
    EXPECT_EQ(Flashvars::PosterBackColor, 0);
    EXPECT_EQ(Flashvars::RootTarvoUrl, std::optional<String>("localhost"));
    // The 7 is the static's first value and has survived both reads.
    EXPECT_EQ(Flashvars::connectType, 7);  // no key fills it
}

TEST_F(FlashvarsTest, StaticsAreWrittenByNameAndReadParamsIsCalledByName) {
    // A write by name must reach the typed member: the text becomes an optional string and the
    // number an int.
    flashvars()->setStatic("Clientid", Dynamic("c1"));
    flashvars()->setStatic("connectType", Dynamic(3));
    EXPECT_EQ(Flashvars::Clientid, std::optional<String>("c1"));
    EXPECT_EQ(Flashvars::connectType, 3);
    // Called by name, readParams takes its object as the only entry of the argument list.
    flashvars()->callStatic("readParams", {Dynamic(DynamicObject::of({{"Domain", Dynamic("http://d")}}))});
    EXPECT_EQ(flashvars()->getStatic("Domain"), Dynamic("http://d"));
    EXPECT_EQ(Flashvars::Clientid, std::optional<String>("c1"));  // not a key of readParams
}
