/*
 * Drives the plugin manager from activation to its batch events against the loopback server and
 * compares requests, events, console lines and counters with exact expectations. A typical test
 * puts a configuration and descriptors on the server, activates the manager and pumps until the
 * expected number of batches has settled. A full start settles twice: first the loading plugin
 * alone, then the plugins of the configuration. Replies are handled while pumping, so files,
 * delays and clock steps have to be in place before that. Manager, launch parameters and location
 * record are static state, which is why the looping tests replace or overwrite it for each case.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ManagerTestSupport.h"
#include "kit/utils/KitClock.h"
#include "moduleloader/DebugUtil.h"
#include "moduleloader/Flashvars.h"
#include "runtime/ClassInfo.h"
#include "runtime/DynConv.h"
#include "runtime/Exception.h"
#include "compat/avatar/ExternalInterfaceUtils.h"
#include "compat/avatar/LocationAndJsFeild.h"

using namespace loadertest;

namespace {
// "?v=" followed by a number in [0, 1): the random parameter of a request.
bool hasRandomQuery(const std::string& request, const std::string& path) {
    // The length compared is the path plus the three characters of "?v=", so a request that is
    // shorter or goes on differently after the path is refused here and substr below starts
    // exactly at the number.
    if (request.compare(0, path.size() + 3, path + "?v=") != 0) return false;
    std::string number = request.substr(path.size() + 3);
    char* end = nullptr;
    double v = std::strtod(number.c_str(), &end);
    // An empty number needs its own test: strtod would answer 0 with end on the terminator, which
    // passes the other conditions. The check on *end refuses trailing text, so "0.5x" fails
    // although strtod reads 0.5 from it.
    return !number.empty() && *end == '\0' && v >= 0 && v < 1;
}

// Matches by prefix, so a path without its query finds each request for it whatever the random
// parameter was, and a folder such as "/configs/" gathers everything requested below it. The order
// is that of the server's record.
std::vector<std::string> requestsOf(FixtureServer& server, const std::string& path) {
    std::vector<std::string> out;
    for (auto& r : server.requests())
        if (r.compare(0, path.size(), path) == 0) out.push_back(r);
    return out;
}

// Holds the priority scenario apart from the tests, so that the same expectations can run on the
// normal clock and on one that is about to wrap.
class ModuleLoaderManagerTest : public ManagerTest {
protected:
    // Plugins of priorities 3, 1, 2, a repeated name and one of priority 0; the first
    // success comes from P1, the others later.
    void runPriorities() {
        // The listed order 3, 1, 2 differs from the priority order, so starting in list order
        // would show in the console lines. The second P1 entry must add no loader: four loaders
        // are expected, L and P1 to P3. No descriptor is served for its version 1.1, so the 1.0
        // entry has to be the one in use.
        putConfig(configXml("L", "1.0", {{"P3", "3.0", "3"}, {"P1", "1.0", "1"}, {"Z", "9", "0"}, {"P2", "2.0", "2"},
                                         {"P1", "1.1", "5"}}));
        putDescriptor("L", "1.0", descriptor("L"));
        // The folder comes from the name: p + 1 skips the "P", so "P2" gives "2" and then "2.0",
        // matching the versions configured above.
        for (const char* p : {"P1", "P2", "P3"}) putDescriptor(p, std::string(p + 1) + ".0", descriptor(p));
        putDescriptor("Z", "9", descriptor("Z"));
        // The two delays fix the order of the replies as P1, P2, P3. Without them the completion
        // lines and events could arrive in another order and the exact comparisons below would
        // fail at random.
        server.delay(descriptorPath("P2", "2.0"), 150);
        server.delay(descriptorPath("P3", "3.0"), 300);
        manager()->activate(root);
        // Timing is counted from activation, so these 1500 ms become the "1.5s" of the last
        // console line. Stepping the clock after the pump would be too late, since the line is
        // written when the batch settles.
        KitClock::advance(1500);  // the time the plugins take, before any reply is handled
        ASSERT_TRUE(untilBatches(2));
        // Pumping a little longer gives a surplus event or console line the chance to appear
        // before the exact comparisons.
        pumpFor(50);
        std::vector<String> lines = console();
        std::vector<String> expectedStart = {
            "[ModuleLoader] config 文件加载成功",
            "[ModuleLoader] 加载模块：L",
            "[ModuleLoader] 模块加载完成：L 错误：0 成功：1 总共：1",
            "[ModuleLoader] 加载模块：P1",
            "[ModuleLoader] 加载模块：P2",
            "[ModuleLoader] 加载模块：P3",
            "[ModuleLoader] 模块加载完成：P1 错误：0 成功：2 总共：4",
            "[ModuleLoader] 模块加载完成：P2 错误：0 成功：3 总共：4",
            "[ModuleLoader] 模块加载完成：P3 错误：0 成功：4 总共：4",
            "[ModuleLoader] 所有插件加载成功！用时：1.5s",
        };
        // P1's completion line already reads two successes out of four: L counts as the first
        // success, and the three plugin loaders all exist before the first of their replies is
        // handled.
        EXPECT_EQ(lines, expectedStart);
        EXPECT_EQ(events, (std::vector<String>{"complete:L", "batch:L", "complete:P1", "complete:P2", "complete:P3",
                                               "batch:P3"}));
        EXPECT_EQ(manager()->get_numTotalLoaders(), 4);
        // Priority 0 loads on demand: one more loader, a new batch and a new timing line.
        KitClock::advance(500);
        // The returned loader is held so that the repeated request further down can be compared
        // with it by identity.
        Ref<ModuleLoader> z = manager()->loadModuleByName(Dynamic("Z"));
        EXPECT_EQ(manager()->get_numTotalLoaders(), 5);
        ASSERT_TRUE(untilBatches(3));
        // The time still runs from activation and not from this request: 1500 ms plus the 500 ms
        // just added give "2s", written without a fraction.
        EXPECT_EQ(console().back(), "[ModuleLoader] 所有插件加载成功！用时：2s");
        EXPECT_EQ(requestsOf(server, "/program/Z/9/.zpk").size(), 1u);
        // A repeated name answers the same loader and logs nothing.
        size_t before = console().size();
        EXPECT_EQ(manager()->loadModuleByName(Dynamic("Z")).get(), z.get());
        EXPECT_EQ(console().size(), before);
        EXPECT_EQ(manager()->get_numTotalLoaders(), 5);
        EXPECT_EQ(manager()->get_numCompleteLoaders(), 5);
        EXPECT_EQ(manager()->get_numErrorLoaders(), 0);
    }
};

// Runs the priority scenario with the clock just below the 32-bit limit of the millisecond timer.
class WrappingClockTest : public ModuleLoaderManagerTest {
protected:
    // Activation happens 700 ms before 2^32. The 1500 ms step therefore ends 800 ms past the wrap,
    // and only a difference taken modulo 2^32 still gives 1500 and the same "1.5s" line.
    double startMs() const override { return 4294967296.0 - 700; }
};
}  // namespace

// Q has an empty version and so covers the address without a version folder, beside P with its
// folder "2.0".
TEST_F(ModuleLoaderManagerTest, ReleaseAddressesUseVersionFoldersAndZpkFiles) {
    putConfig(configXml("L", "1.0", {{"P", "2.0", "1"}, {"Q", "", "2"}}));
    putDescriptor("L", "1.0", descriptor("L"));
    putDescriptor("P", "2.0", descriptor("P"));
    putDescriptor("Q", "", descriptor("Q"));
    manager()->activate(root);
    ASSERT_TRUE(untilBatches(2));
    // Comparing the whole list proves two things: the configuration is fetched once, and its
    // release address carries no random parameter, unlike the descriptors checked next.
    EXPECT_EQ(requestsOf(server, "/configs/"), (std::vector<std::string>{"/configs/lumivo-config_5.zpk"}));
    for (const char* path : {"/program/L/1.0/.zpk", "/program/P/2.0/.zpk", "/program/Q/.zpk"}) {
        auto got = requestsOf(server, path);
        ASSERT_EQ(got.size(), 1u) << path;
        EXPECT_TRUE(hasRandomQuery(got[0], path)) << got[0];
    }
    // The context path is the descriptor's folder with its trailing slash. It follows the same
    // rule as the request, so the version part is missing for Q here as well.
    EXPECT_EQ(loaderOf("P")->getField("_moduleContextPath").toString(), domain() + "/program/P/2.0/");
    EXPECT_EQ(loaderOf("Q")->getField("_moduleContextPath").toString(), domain() + "/program/Q/");
    EXPECT_EQ(count("complete:"), 3);
    EXPECT_EQ(count("batch:"), 2);
}

TEST_F(ModuleLoaderManagerTest, DevelopmentAddressesArePlainFilesWithARandomParameter) {
    // Set before the files are put on the server, because the helpers store plain files in
    // development and zlib streams in release.
    DebugUtil::_isDevelopment = Dynamic(true);
    putConfig(configXml("L", "1.0", {{"P", "2.0", "1"}}));
    putDescriptor("L", "1.0", descriptor("L"));
    putDescriptor("P", "2.0", descriptor("P"));
    manager()->activate(root);
    ASSERT_TRUE(untilBatches(2));
    manager()->activate(root);  // a second load of the same configuration
    // Waits for the second request itself. The second activation ends in no new batch, so waiting
    // for another batch event would only run into the time limit.
    ASSERT_TRUE(pumpUntil([&] { return requestsOf(server, "/configs/").size() == 2; }));
    pumpFor(50);
    auto configs = requestsOf(server, "/configs/");
    ASSERT_EQ(configs.size(), 2u);
    for (auto& c : configs) EXPECT_TRUE(hasRandomQuery(c, "/configs/lumivo-config_5.xml")) << c;
    // Two loads of one configuration must differ in the random parameter, otherwise a cache could
    // answer the second one.
    EXPECT_NE(configs[0], configs[1]);
    // Development addresses have no version folder, although the configuration gives L and P a
    // version.
    for (const char* path : {"/program/L/plugin.xml", "/program/P/plugin.xml"}) {
        auto got = requestsOf(server, path);
        ASSERT_EQ(got.size(), 1u) << path;  // the loaders are kept: no second request
        EXPECT_TRUE(hasRandomQuery(got[0], path)) << got[0];
    }
    // The existing loading plugin does not start the plugin phase again.
    EXPECT_EQ(manager()->get_numTotalLoaders(), 2);
    EXPECT_EQ(count("batch:"), 2);
}

TEST_F(ModuleLoaderManagerTest, PluginsStartInPriorityOrderAndTheBatchIsTimed) { runPriorities(); }

TEST_F(WrappingClockTest, TheTimingLineHoldsAcrossTheClockWrap) { runPriorities(); }

TEST_F(ModuleLoaderManagerTest, AThrowingHostListenerStopsNothing) {
    putConfig(configXml("L", "1.0", {{"P", "1", "1"}, {"Q", "1", "2"}}));
    putDescriptor("L", "1.0", descriptor("L"));
    putDescriptor("P", "1", descriptor("P"));
    // Q fails: an error event that the listener throws from as well.
    putDescriptor("Q", "1", descriptor("Q", "", dependencies({{"D", ""}})));
    putDescriptor("D", "", descriptor("D", "minVersion=\"1\""));
    // The listeners sit on the manager beside the event recorder. The counts below show that the
    // recorder still hears everything and that loading goes on after each throw.
    for (const char* type : {"moduleLoaderComplete", "moduleLoaderError", "moduleBatchLoaderComplete"})
        manager()->addEventListener(type, closure([](const DynArgs&) -> Dynamic { throwValue(Dynamic("host broke")); }));
    manager()->activate(root);
    ASSERT_TRUE(untilBatches(2));
    // The successes are L, P and D. D itself loads well; it is Q that fails, because it names D
    // without a version while D demands at least 1.
    EXPECT_EQ(count("complete:"), 3);
    EXPECT_EQ(count("error:Q:"), 1);
    EXPECT_EQ(manager()->get_numTotalLoaders(), 4);
    int reported = 0;
    // Adds the bool of each search, so a message counts once however often the text occurs in it.
    for (auto& m : Traces::messages()) reported += m.find("host broke") != String::npos;
    EXPECT_EQ(reported, 6);  // three successes, one failure, two batches
}

// Neither plugin may start: Z has priority 0 and Y has no priority attribute at all, which "-"
// stands for in the definition. Only the loading plugin's batch is left, and that batch writes no
// timing line.
TEST_F(ModuleLoaderManagerTest, NoPluginsMeansOneBatchAndNoTimingLine) {
    putConfig(configXml("L", "1.0", {{"Z", "1", "0"}, {"Y", "1", "-"}}));
    putDescriptor("L", "1.0", descriptor("L"));
    manager()->activate(root);
    ASSERT_TRUE(untilBatches(1));
    // A wrongly started plugin would show only after the first batch, so the test has to keep
    // pumping before it looks.
    pumpFor(100);
    EXPECT_EQ(events, (std::vector<String>{"complete:L", "batch:L"}));
    for (auto& line : console()) EXPECT_EQ(line.find("所有插件加载成功"), String::npos) << line;
    EXPECT_EQ(manager()->get_numTotalLoaders(), 1);
}

TEST_F(ModuleLoaderManagerTest, APriorityThatIsNoNumberStillStarts) {
    // A priority text that is no number must not be taken for 0. N starts with the plugin batch,
    // while Z beside it, with a real 0, gets no loader.
    putConfig(configXml("L", "1.0", {{"N", "1", "high"}, {"Z", "1", "0"}}));
    putDescriptor("L", "1.0", descriptor("L"));
    putDescriptor("N", "1", descriptor("N"));
    manager()->activate(root);
    ASSERT_TRUE(untilBatches(2));
    EXPECT_EQ(count("complete:N"), 1);
    EXPECT_EQ(loaderOf("Z"), nullptr);
}

TEST_F(ModuleLoaderManagerTest, WithoutADomainTheConfigurationFetchFailsAndIsLogged) {
    ScratchDir dir;
    Flashvars::Domain = std::nullopt;
    Flashvars::Version = std::nullopt;
    manager()->activate(root);
    // The console line is the only signal here: a failed configuration creates no loader, so no
    // complete, error or batch event ever comes.
    ASSERT_TRUE(pumpUntil([&] { return !console().empty(); }));
    EXPECT_EQ(console(), (std::vector<String>{"[ModuleLoader] config 文件加载失败"}));
    EXPECT_TRUE(events.empty());
}

TEST_F(ModuleLoaderManagerTest, AFailedLoadingPluginStartsNoPlugin) {
    putConfig(configXml("L", "1.0", {{"P", "1", "1"}}));
    // L asks for D in version 2 while D accepts 3 or newer, so D completes and L fails. The
    // minVersion on L itself plays no part, since nothing depends on L.
    putDescriptor("L", "1.0", descriptor("L", "minVersion=\"1\"", dependencies({{"D", "2"}})));
    putDescriptor("D", "", descriptor("D", "minVersion=\"3\""));
    manager()->activate(root);
    // The first batch settles even though L failed. The extra pumping then gives P time to appear
    // if the plugin phase were started by mistake.
    ASSERT_TRUE(pumpUntil([&] { return count("batch:") == 1; }));
    pumpFor(100);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], "complete:D");
    // rfind with position 0 tests whether the event starts with this text; the detail after it is
    // left open and printed on failure.
    EXPECT_EQ(events[1].rfind("error:L:加载名字为 L 模块的依赖模块 D 失败。", 0), 0u) << events[1];
    EXPECT_EQ(events[2], "batch:L");
    EXPECT_EQ(loaderOf("P"), nullptr);
}

// Covers the ways a configuration can be useless: wrong encoding, broken XML, a missing required
// element, and no file. Each must end in the same single console line.
TEST_F(ModuleLoaderManagerTest, AConfigurationThatCannotBeUsedIsLoggedAndChangesNothing) {
    struct Case {
        const char* name;
        std::string body;  // served as is
    } cases[] = {
        {"not compressed", "<config><loading name=\"L\"/><plugin-defs/></config>"},
        {"garbage", zlibOf("not <xml")},
        {"no loading", zlibOf("<config><plugin-defs><plugin name=\"P\" priority=\"1\"/></plugin-defs></config>")},
        {"no plugin-defs", zlibOf("<config><loading name=\"L\"/><plugin name=\"P\" priority=\"1\"/></config>")},
        {"missing", ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshManager();
        Traces::lines().clear();
        // A marker object stands in as the current configuration. The comparison by identity below
        // proves that a failed load leaves it in place instead of swapping in an empty or
        // half-filled one.
        auto previous = make<ConfigData>();
        manager()->configData = previous;
        // The earlier cases left a body at this address, so the missing file has to be set up as
        // an explicit 404.
        if (std::string(c.name) != "missing") server.put("/configs/lumivo-config_5.zpk", c.body);
        else server.fail("/configs/lumivo-config_5.zpk", 404);
        manager()->activate(root);
        ASSERT_TRUE(pumpUntil([&] { return !console().empty(); }));
        pumpFor(50);
        EXPECT_EQ(console(), (std::vector<String>{"[ModuleLoader] config 文件加载失败"}));
        EXPECT_EQ(Traces::lines().size(), 1u);  // nothing else
        EXPECT_EQ(manager()->configData.get(), previous.get());
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(manager()->get_numTotalLoaders(), 0);
    }
}

TEST_F(ModuleLoaderManagerTest, ActivationNeedsARootAndChangesNothingWithout) {
    bool faulted = false;
    try {
        // The null root must throw before anything is stored or fetched, as the unset root, the
        // start time of 0 and the empty request list show afterwards.
        manager()->activate(nullptr);
    } catch (const DynamicException& e) {
        faulted = e.value() == Dynamic("Null Object Reference");
    }
    EXPECT_TRUE(faulted);
    EXPECT_EQ(manager()->get_root(), nullptr);
    EXPECT_EQ(fromDynamic<uint32_t>(manager()->getField("_startTime")), 0u);
    pumpFor(100);
    EXPECT_TRUE(server.requests().empty());
    // The root and its stage are kept; the start time is the kit's timer.
    auto stage = make<Stage>(10, 10);
    stage->addChild(root.get());
    KitClock::advance(250);
    manager()->activate(root);
    EXPECT_EQ(manager()->get_root().get(), root.get());
    EXPECT_EQ(manager()->get_stage().get(), stage.get());
    // The clock stood at 1000 and was moved on by 250 before the activation. Setting the start
    // time at construction would give 1000 instead.
    EXPECT_EQ(fromDynamic<uint32_t>(manager()->getField("_startTime")), 1250u);
    // The static field, read through the class registry, must be the same object that get_instance
    // answers.
    EXPECT_EQ(ClassRegistry::find("com.quenby.lumivo.moduleloader.ModuleLoaderManager")->getStatic("instance"),
              Dynamic(manager()));
}

TEST_F(ModuleLoaderManagerTest, NamesMustBeGiven) {
    // Null and empty text are refused alike. The text is declared inside the loop, so a name that
    // does not throw leaves it empty and fails the search for "ArgumentError".
    for (Dynamic name : {Dynamic(), Dynamic("")}) {
        String thrown;
        try {
            manager()->loadModuleByName(name);
        } catch (const DynamicException& e) {
            thrown = e.value().toString();
        }
        EXPECT_NE(thrown.find("ArgumentError"), String::npos) << thrown;
    }
    EXPECT_EQ(manager()->get_numTotalLoaders(), 0);
}

TEST_F(ModuleLoaderManagerTest, LaunchParametersFromAnXmlNode) {
    ScratchDir dir;
    // These two are set beforehand because they come from the launch parameters already stored and
    // not from the node: its AuthCookie attribute must lose against "cookie".
    Flashvars::AuthCookie = String("cookie");
    Flashvars::Authcode = String("code");
    Ref<FastXML> node = FastXML::parse(
        "<vars Version=\"5\" Domain=\"https://h:8080/app\" PosterUrl=\"http://poster\" HostName=\"hn\" "
        "FindPWD=\"f\" AuthCookie=\"ignored\" get_ip_api=\"ignored\"/>");
    manager()->initTestVargs(Dynamic(node));
    Ref<DynamicObject> vars = manager()->getFlashVars();
    std::vector<String> expectedKeys = {"Version", "PosterUrl", "PosterBackColor", "Clientid", "Productid",
                                        "connectType", "SchemeId", "OpenModel", "IsCloudOrder", "OperationFlag",
                                        "DisOrderId", "OrderShortId", "Guid", "IsView", "Platform",
                                        "SourceApi", "IsBrandHome", "SaveModel", "apiHostUrl", "Domain",
                                        "AuthCookie", "Authcode", "Http", "NewHttpIdentifying", "HostName", "FindPWD"};
    // The comparison covers the order of the fields as well as their names. Parameters the node
    // does not give are still listed and hold null, as Clientid shows.
    EXPECT_EQ(vars->fieldNames(), expectedKeys);
    EXPECT_EQ(vars->getField("AuthCookie"), Dynamic("cookie"));
    EXPECT_EQ(vars->getField("Authcode"), Dynamic("code"));
    EXPECT_TRUE(vars->getField("Clientid").isNull());
    EXPECT_EQ(vars->getField("FindPWD"), Dynamic("f"));
    EXPECT_EQ(Traces::messages(), (std::vector<String>{"get_city_api = null", "get_ip_api = null"}));
    // Published, and the location record filled from them.
    EXPECT_EQ(Flashvars::Version, std::optional<String>("5"));
    EXPECT_EQ(Flashvars::hostName, std::optional<String>("hn"));
    EXPECT_EQ(Flashvars::AuthCookie, std::optional<String>("cookie"));
    auto location = LocationAndJsFeild::getInstance();
    EXPECT_EQ(location->protocol, Dynamic("https:"));
    EXPECT_EQ(location->hostname, Dynamic("h:8080"));
    EXPECT_EQ(location->host, Dynamic("h:8080"));
    EXPECT_EQ(location->origin, Dynamic("https://h:8080"));
    EXPECT_EQ(location->href, Dynamic("http://poster"));
    EXPECT_EQ(location->connectType, Dynamic("7"));
    EXPECT_TRUE(location->search.isNull() && location->hash.isNull() && location->port.isNull() &&
                location->pathname.isNull());
}

TEST_F(ModuleLoaderManagerTest, LaunchParametersFromAnObject) {
    ScratchDir dir;
    auto location = LocationAndJsFeild::getInstance();
    // Recognisable values are placed in the shared record first, so that the cases can tell a
    // field left alone from one written anew.
    location->protocol = Dynamic("keep:");
    location->hostname = Dynamic("kept");
    location->origin = Dynamic("keep://kept");
    struct Case {
        Dynamic domain;  // null: no field
        Dynamic protocol, hostname, origin;
    } cases[] = {
        {Dynamic("h/path"), Dynamic("keep:"), Dynamic("kept"), Dynamic("keep://kept")},
        {Dynamic(), Dynamic("keep:"), Dynamic("kept"), Dynamic("keep://kept")},
        {Dynamic("http://a.b/c/d"), Dynamic("http:"), Dynamic("a.b"), Dynamic("http://a.b")},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.domain.toString());
        Traces::lines().clear();
        auto source = make<DynamicObject>();
        if (!c.domain.isNull()) source->setField("Domain", c.domain);
        source->setField("get_ip_api", Dynamic("http://ip"));
        source->setField("get_city_api", Dynamic(42));
        source->setField("connectType", Dynamic(3));  // gathered, but the parameter stays 7
        manager()->initTestVargs(Dynamic(source));
        // The second case has no domain, so it also proves that the value published by the first
        // one is cleared and not carried over.
        EXPECT_EQ(Flashvars::Domain.has_value(), !c.domain.isNull());
        EXPECT_EQ(location->protocol, c.protocol);
        EXPECT_EQ(location->hostname, c.hostname);
        EXPECT_EQ(location->origin, c.origin);
        // The test never sets host itself, so in the first two cases "kept" can only have been
        // taken over from hostname.
        EXPECT_EQ(location->host, c.hostname);
        EXPECT_EQ(location->connectType, Dynamic("7"));
        EXPECT_EQ(manager()->getFlashVars()->getField("connectType"), Dynamic(3));
        EXPECT_EQ(Traces::messages(), (std::vector<String>{"get_city_api = 42", "get_ip_api = http://ip"}));
        EXPECT_EQ(ExternalInterfaceUtils::getInstance()->ipApi, "http://ip");
        // The number 42 from the source arrives as text.
        EXPECT_EQ(ExternalInterfaceUtils::getInstance()->cityApi, "42");
    }
}

// The lookup services come from the source's own fields as text; a source without them,
// an XML node included, leaves both null, and null reads back as null.
TEST_F(ModuleLoaderManagerTest, LookupServicesKeepNullAsNull) {
    ScratchDir dir;
    // Both classes are reached through the registry, so the fields are read back as dynamic
    // values, in which null and an empty text stay different.
    ClassInfo* managerClass = ClassRegistry::find("com.quenby.lumivo.moduleloader.ModuleLoaderManager");
    ClassInfo* lookupClass = ClassRegistry::find("ExternalInterfaceUtils");
    ASSERT_TRUE(managerClass && lookupClass);
    struct Case {
        const char* what;
        Dynamic source;
        Dynamic ip, city;
    } cases[] = {
        {"an XML node", Dynamic(FastXML::parse("<vars Domain=\"http://h/\" get_ip_api=\"attribute\"/>")), Dynamic(),
         Dynamic()},
        {"an object without them", Dynamic(DynamicObject::of({{"Domain", Dynamic("http://h/")}})), Dynamic(), Dynamic()},
        {"null fields", Dynamic(DynamicObject::of({{"get_ip_api", Dynamic()}, {"get_city_api", Dynamic()}})), Dynamic(),
         Dynamic()},
        {"texts", Dynamic(DynamicObject::of({{"get_ip_api", Dynamic("http://ip")}, {"get_city_api", Dynamic("")}})),
         Dynamic("http://ip"), Dynamic("")},
        {"a number", Dynamic(DynamicObject::of({{"get_city_api", Dynamic(42)}})), Dynamic(), Dynamic("42")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Traces::lines().clear();
        Ref<Object> lookup = lookupClass->callStatic("getInstance", {}).asRef<Object>();
        ASSERT_TRUE(lookup);
        // Something else first, so that a left-over value would show.
        lookup->setField("ipApi", Dynamic("before"));
        lookup->setField("cityApi", Dynamic("before"));
        managerClass->callStatic("get_instance", {}).asObject()->callMethod("initTestVargs", {c.source});
        EXPECT_EQ(lookup->getField("ipApi"), c.ip);
        EXPECT_EQ(lookup->getField("cityApi"), c.city);
        // Null is written as the word "null" in the trace, while the empty city leaves nothing
        // after the equals sign. Two messages are expected for each case, the city first.
        EXPECT_EQ(Traces::messages(), (std::vector<String>{"get_city_api = " + (c.city.isNull() ? String("null") : c.city.toString()),
                                                           "get_ip_api = " + (c.ip.isNull() ? String("null") : c.ip.toString())}));
    }
}
