/*
 * Drives a location lookup from end to end against a small HTTP server on loopback. A lookup asks
 * the address service for a text, puts the address found there into the city URL, and hands the
 * mapped reply to a callback. The server answers on its own threads, while the tests pump the
 * main-thread queue through TransferEngine until the callback has arrived. The lookup object is a
 * shared instance, so the fixture drops it before each test, and every run sets both service URLs
 * anew.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "kit/app/HTTPRequest.h"
#include "kit/app/TransferEngine.h"
#include "runtime/ClassInfo.h"
#include "runtime/Containers.h"
#include "runtime/Function.h"
#include "compat/avatar/BrowserTestUtil.h"
#include "compat/avatar/ExternalInterfaceUtils.h"
#include "compat/avatar/InterfaceOperation.h"
#include "compat/avatar/SupportTestUtil.h"

using supporttest::text;

namespace {
// The public-address and city services, on loopback.
class FakeLocationService {
public:
    // The order matters: handlers are registered first, then the port is bound so that url() can
    // name it, then the thread starts to listen. The constructor returns only once the server
    // reports that it runs, so no test can send a request too early.
    FakeLocationService() {
        _server.Get("/ip", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("client 10.0.0.1 via 192.168.1.1", "text/plain");
        });
        _server.Get("/noaddr", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("no address today", "text/plain");
        });
        _server.Get("/city", [this](const httplib::Request& req, httplib::Response& res) {
            // Counted before the parameters are checked, so a request answered with 400 is a hit
            // too.
            ++cityHits;
            // Both parameters must carry the address. If only the first %IP_ADDRESS% were
            // replaced, "again" would still hold the placeholder and the reply would be 400.
            if (req.get_param_value("ip") != "10.0.0.1" || req.get_param_value("again") != "10.0.0.1") {
                res.status = 400;
                return;
            }
            res.set_content(R"({"status":0,"message":"ok","content":{"address":"CN","address_detail":)"
                            R"({"city":"X","city_code":110000,"province":"P"}}})",
                            "application/json");
        });
        _server.Get("/city-partial", [this](const httplib::Request&, httplib::Response& res) {
            ++cityHits;
            // The status is a text here and the address detail is absent, which exercises
            // conversion and missing members in one reply.
            res.set_content(R"({"status":"3","content":{}})", "application/json");
        });
        _server.Get("/garbage", [this](const httplib::Request&, httplib::Response& res) {
            ++cityHits;
            res.set_content("<html>busy</html>", "text/html");
        });
        _server.Get("/null", [this](const httplib::Request&, httplib::Response& res) {
            ++cityHits;
            res.set_content("null", "application/json");
        });
        _server.Get("/fail", [this](const httplib::Request&, httplib::Response& res) {
            ++cityHits;
            res.status = 500;
            res.set_content("boom", "text/plain");
        });
        // An idle kept-alive connection is given up after one second, so it cannot hold up the
        // shutdown for long.
        _server.set_keep_alive_timeout(1);
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop() makes the listen call return, and only then can join() finish. Destroying a thread
    // that is still joinable would end the process.
    ~FakeLocationService() {
        _server.stop();
        _thread.join();
    }
    String url(const String& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }
    // Atomic because the server's threads count while the test thread reads and resets it.
    std::atomic<int> cityHits{0};

private:
    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
};

class ExternalInterfaceUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The timeout is a static shared by the whole process, so the old value is kept here and
        // put back in TearDown.
        _savedTimeout = HTTPRequest::defaultTimeout;
        HTTPRequest::defaultTimeout = 10000;
        ExternalInterfaceUtils::instance = nullptr;
        lookup = ExternalInterfaceUtils::getInstance();
    }
    void TearDown() override { HTTPRequest::defaultTimeout = _savedTimeout; }

    // Runs one lookup to its end; answers every object the callback received.
    std::vector<Dynamic> run(const std::optional<String>& ipApi, const std::optional<String>& cityApi) {
        // The same lookup object serves every run of a test, so results of an earlier run are
        // still in its fields when the next one starts.
        lookup->ipApi = ipApi;
        lookup->cityApi = cityApi;
        std::vector<Dynamic> received;
        lookup->getLocationInfo(Dynamic(closure([&](const DynArgs& a) {
            // A call without arguments is recorded as null. It still counts as a call, but does
            // not pass for the empty object.
            received.push_back(a.empty() ? Dynamic() : a[0]);
            return Dynamic();
        })));
        // The deadline turns a callback that never comes into an empty result, which fails the
        // caller's size check instead of hanging the test.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (received.empty() && std::chrono::steady_clock::now() < until) TransferEngine::waitAndDrainMainThread(10);
        // Anything that would call back a second time has arrived by now.
        for (int i = 0; i < 20; ++i) TransferEngine::waitAndDrainMainThread(10);
        return received;
    }

    browsertest::TempWorkingDir dir;
    FakeLocationService service;
    Ref<ExternalInterfaceUtils> lookup;
    int _savedTimeout = 0;
};

// Walks down nested fields and turns to null at the first name that is missing. Null is not an
// object, so the remaining steps stay null: on {} the path result, ad_info, city gives null
// without a throw.
Dynamic path(Dynamic v, std::initializer_list<const char*> names) {
    for (const char* n : names) v = v.isObject() && v.asObject()->hasField(n) ? v.get(n) : Dynamic();
    return v;
}
// Null does not count as empty, because it is not an object.
bool isEmptyObject(const Dynamic& v) { return v.isObject() && v.asObject()->fieldNames().empty(); }
}  // namespace

TEST_F(ExternalInterfaceUtilsTest, CityReplyIsMappedForTheCallback) {
    auto got = run(service.url("/ip"), service.url("/city?ip=%IP_ADDRESS%&again=%IP_ADDRESS%"));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(text(lookup->ipAdress), "10.0.0.1");
    EXPECT_EQ(text(lookup->ipObj), "client 10.0.0.1 via 192.168.1.1");
    Dynamic c = got[0];
    // Names are compared by position, so their order is part of the expectation.
    EXPECT_EQ(c.asObject()->fieldNames(), (std::vector<String>{"result", "status"}));
    EXPECT_TRUE(path(c, {"status"}).isInt());
    EXPECT_EQ(path(c, {"status"}).asInt(), 0);
    EXPECT_EQ(text(path(c, {"result", "ad_info", "city"})), "X");
    // The type is checked apart from the value: city_code 110000 must arrive as an integer, not as
    // a float or text.
    EXPECT_TRUE(path(c, {"result", "ad_info", "adcode"}).isInt());
    EXPECT_EQ(path(c, {"result", "ad_info", "adcode"}).asInt(), 110000);

    // Missing members read as null text and 0.
    got = run(service.url("/ip"), service.url("/city-partial"));
    ASSERT_EQ(got.size(), 1u);
    // The service sent the text "3", and the callback gets the number 3.
    EXPECT_EQ(path(got[0], {"status"}).asInt(), 3);
    EXPECT_TRUE(path(got[0], {"result", "ad_info", "city"}).isNull());
    EXPECT_EQ(path(got[0], {"result", "ad_info", "adcode"}).asInt(), 0);
}

TEST_F(ExternalInterfaceUtilsTest, EveryFailureCallsBackOnceWithTheEmptyObject) {
    // The hit count shows how far each lookup went. With no address in the reply it is 0, because
    // the lookup ends before the city request. When /fail serves as the address service, the
    // single hit is its own, and a city request after it would make 2.
    struct Case {
        const char* name;
        std::optional<String> ipApi;
        std::optional<String> cityApi;
        int cityHits;  // requests the city service saw
    } cases[] = {
        {"city reply not JSON", service.url("/ip"), service.url("/garbage"), 1},
        {"city reply null", service.url("/ip"), service.url("/null"), 1},
        {"city request fails", service.url("/ip"), service.url("/fail"), 1},
        {"address request fails", service.url("/fail"), service.url("/city"), 1},  // /fail counts itself
        {"no address in the reply", service.url("/noaddr"), service.url("/city?ip=%IP_ADDRESS%"), 0},
        {"no service configured", "", service.url("/city"), 0},
        {"no address service given", std::nullopt, service.url("/city"), 0},
        {"no city service given", service.url("/ip"), std::nullopt, 0},
        {"service unreachable", "http://127.0.0.1:1/ip", service.url("/city"), 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A good lookup first, so that nothing of it may leak into the failing one.
        ASSERT_EQ(run(service.url("/ip"), service.url("/city?ip=%IP_ADDRESS%&again=%IP_ADDRESS%")).size(), 1u);
        // The good lookup has just added a hit of its own, so counting starts again here.
        service.cityHits = 0;
        auto got = run(c.ipApi, c.cityApi);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_TRUE(isEmptyObject(got[0]));
        EXPECT_EQ(service.cityHits.load(), c.cityHits);
        if (String(c.name) == "no address in the reply") {
            EXPECT_TRUE(lookup->ipAdress.isNull());
        }
    }
}

// The URLs are set on the shared instance and the lookup is started by name through
// InterfaceOperation. The expected city can only arrive if the bridge uses that same instance.
TEST_F(ExternalInterfaceUtilsTest, ScriptBridgeStartsTheLookup) {
    lookup->ipApi = service.url("/ip");
    lookup->cityApi = service.url("/city?ip=%IP_ADDRESS%&again=%IP_ADDRESS%");
    std::vector<Dynamic> received;
    InterfaceOperation::externalInterfaceAddCallback(Dynamic("getLocationInfo"), Dynamic(closure([&](const DynArgs& a) {
        received.push_back(a[0]);
        return Dynamic();
    })));
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (received.empty() && std::chrono::steady_clock::now() < until) TransferEngine::waitAndDrainMainThread(10);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(text(path(received[0], {"result", "ad_info", "city"})), "X");

    std::vector<String> members;
    // The member list is compared in order and with exact spelling, so renaming or moving a
    // registered member fails here.
    for (auto& m : ExternalInterfaceUtils::staticClass()->ownMembers()) members.push_back(m.name);
    EXPECT_EQ(members, (std::vector<String>{"ipApi", "cityApi", "ipObj", "ipAdress", "cityObj", "cityName", "funcObj",
                                            "getLocationInfo", "onComplete", "onGetCity"}));
}

TEST_F(ExternalInterfaceUtilsTest, ServiceAddressesAreNullableTexts) {
    ClassInfo* cls = ClassRegistry::find("ExternalInterfaceUtils");
    ASSERT_NE(cls, nullptr);
    Ref<Object> fresh = cls->create({});
    for (const char* field : {"ipApi", "cityApi"}) {
        SCOPED_TRACE(field);
        EXPECT_TRUE(fresh->getField(field).isNull());
        // Each pair is a written value and what must be read back. The empty text has to stay
        // distinct from null.
        const std::pair<Dynamic, Dynamic> writes[] = {
            {Dynamic("http://ip"), Dynamic("http://ip")},
            {Dynamic(""), Dynamic("")},
            {Dynamic(), Dynamic()},  // null stays null
        };
        for (const auto& [written, read] : writes) {
            fresh->setField(field, written);
            EXPECT_EQ(fresh->getField(field), read);
        }
    }
}
