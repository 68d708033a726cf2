/*
 * Follows single plugin loaders through their life: fetching the descriptor, waiting for
 * dependencies, creating the main object, initialising it, and ending in one success or one
 * failure. The tests prepare descriptors on the loopback server, start loaders by activating the
 * manager or by name, pump until the batches settle, and then read events, console lines and
 * loader fields. A loader's outcome feeds those that depend on it, so many tests check how a
 * failure text is nested and how the counters add up. The last part covers a dependency named
 * twice and the release of failed loaders.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ManagerTestSupport.h"
#include "kit/app/TransferEngine.h"
#include "kit/utils/KitClock.h"
#include "moduleloader/DebugUtil.h"
#include "moduleloader/ModuleLoaderEvent.h"
#include "runtime/ClassInfo.h"

using namespace loadertest;

namespace {
// The middle part that dependency failures share, whether the cause is a version, a cycle or the
// dependency's own error. Only the detail after it differs.
const String kVersionText = " 失败。该模块不会继续加载！详情：";

// Counts attempts: the prefix leaves out the random parameter, so each retry of one descriptor is
// found under the same path.
std::vector<std::string> moduleLoaderRequestsOf(FixtureServer& server, const std::string& path) {
    std::vector<std::string> out;
    for (auto& r : server.requests())
        if (r.compare(0, path.size(), path) == 0) out.push_back(r);
    return out;
}

// Builds the text a loader reports when a dependency stops it. The detail may itself be such a
// text, so a failure that travels along a chain is nested: Y's message contains X's, which
// contains the reason about D.
String message5(const String& name, const String& dep, const String& detail) {
    return "加载名字为 " + name + " 模块的依赖模块 " + dep + kVersionText + detail;
}

// Adds a standard start to the manager fixture: a loading plugin that always succeeds, followed by
// the plugins under test.
class ModuleLoaderTest : public ManagerTest {
protected:
    // The loading plugin L (no main object) and the given definitions.
    void config(const std::vector<Def>& defs) {
        putConfig(configXml("L", "1.0", defs));
        putDescriptor("L", "1.0", descriptor("L"));
    }
    // Activates and pumps until the plugin batch has settled.
    void run() {
        // Two batches are awaited, the one of L and the one of the plugins, so at least one
        // definition has to start. A failed assertion leaves only this method, and the calling
        // test goes on with its own checks.
        manager()->activate(root);
        ASSERT_TRUE(untilBatches(2));
        pumpFor(50);
    }
    // Null stands both for a loader that does not exist and for one without a main object; a test
    // that has to tell them apart must look at loaderOf.
    Dynamic mainOf(const char* name) { return loaderOf(name) ? loaderOf(name)->get_moduleMain() : Dynamic(); }
};
}  // namespace

TEST_F(ModuleLoaderTest, DescriptorRequestsAreRetriedThreeTimes) {
    config({{"P", "1", "1"}, {"Q", "1", "2"}});
    putDescriptor("P", "1", descriptor("P", "activator=\"test.plugins.SyncPlugin\""));
    // Three failures use up the retries exactly: the first request and two repeats fail, and the
    // third repeat, the fourth request in all, brings the descriptor.
    server.failTimes(descriptorPath("P", "1"), 3);
    // Q has no descriptor at all: four requests, then it counts as available without main object.
    run();
    EXPECT_EQ(moduleLoaderRequestsOf(server, "/program/P/1/").size(), 4u);
    EXPECT_TRUE(mainOf("P").as<testplugins::SyncPlugin>());
    auto q = moduleLoaderRequestsOf(server, "/program/Q/1/");
    ASSERT_EQ(q.size(), 4u);
    // A set keeps equal texts once, so four entries mean that each attempt was sent with a new
    // random parameter.
    std::set<std::string> distinct(q.begin(), q.end());
    EXPECT_EQ(distinct.size(), 4u);
    EXPECT_TRUE(mainOf("Q").isNull());
    EXPECT_TRUE(loaderOf("Q")->get_avalable());
    EXPECT_EQ(loaderOf("Q")->get_settingsXml(), nullptr);
    EXPECT_EQ(count("complete:Q"), 1);
    EXPECT_EQ(count("error:"), 0);
    auto lines = console();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[ModuleLoader] Q插件缺少 plugin.xml 文件,或者网络超时，请检查"),
              lines.end());
}

TEST_F(ModuleLoaderTest, ARefusedDescriptorRequestCountsAsAFailedOne) {
    // The server answers, but the redirect leads to a file address, which the loader must not
    // follow. This has to end like a missing descriptor and not like a broken one.
    server.redirect(descriptorPath("P", ""), "file:///etc/hostname");
    manager()->loadModuleByName(Dynamic("P"));
    // Nothing was activated, so there is no loading plugin, and P's own batch is the first.
    // Without a configuration P has no version either, hence the empty folder in the path above.
    ASSERT_TRUE(untilBatches(1));
    EXPECT_EQ(events, (std::vector<String>{"complete:P", "batch:P"}));
    // The first attempt and its three repeats all count as failed.
    EXPECT_EQ(loaderOf("P")->getField("_failCount").toInt(), 4);
    auto lines = console();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[ModuleLoader] P插件缺少 plugin.xml 文件,或者网络超时，请检查"),
              lines.end());
}

TEST_F(ModuleLoaderTest, AvailableDependenciesAddNoStepAndLoadingOnesDelayActivation) {
    config({{"P", "1", "1"}});
    putDescriptor("P", "1",
                  descriptor("P", "version=\"1\" activator=\"test.plugins.SyncPlugin\"", dependencies({{"L", ""}, {"Q", ""}})));
    putDescriptor("Q", "", descriptor("Q", "version=\"3\""));
    // The delay opens a window in which P has read its descriptor but still waits for Q. The
    // checks on the waiting state below depend on it.
    server.delay(descriptorPath("Q", ""), 400);
    manager()->activate(root);
    ASSERT_TRUE(pumpUntil([&] { return loaderOf("P") && loaderOf("P")->get_settingsXml(); }));
    ModuleLoader* p = loaderOf("P");
    EXPECT_EQ(p->getField("_uncomplete").toInt(), 1);  // Q only: L was available already
    EXPECT_FALSE(p->get_avalable());
    EXPECT_EQ(testplugins::constructed("Sync"), 0);
    ASSERT_TRUE(untilBatches(2));
    // Q completes before P because its completion is what releases P. Both belong to one batch: a
    // dependency found on the way joins the batch that is running.
    EXPECT_EQ(events, (std::vector<String>{"complete:L", "batch:L", "complete:Q", "complete:P", "batch:P"}));
    EXPECT_EQ(p->get_version(), std::optional<String>("1"));
    EXPECT_EQ(loaderOf("Q")->get_version(), std::optional<String>("3"));
    EXPECT_EQ(testplugins::constructed("Sync"), 1);
    EXPECT_EQ(manager()->get_numTotalLoaders(), 3);  // Q is no definition, and counts
}

TEST_F(ModuleLoaderTest, MinimumVersionsOfDependencies) {
    // Versions are compared part by part as numbers: 1.4.9 is below 1.5 because 4 is less than 5,
    // yet 1.10 is above it because 10 is more than 5. An entry without a version fails against a
    // real minimum, but passes when there is none or when the minimum reads "false".
    struct Case {
        const char* minVersion;  // of the dependency; "" leaves the attribute out
        const char* required;    // this plugin's entry version; "" leaves it out
        bool fails;
    } cases[] = {
        {"1.5", "1.4.9", true}, {"1.5", "1.5", false}, {"1.5", "1.10", false},
        {"", "", false},        {"1.5", "", true},     {"false", "", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(String(c.minVersion) + " / " + c.required);
        freshManager();
        Traces::lines().clear();
        // The name is built from both versions, for example "D1.5_1.4.9", so that no case can pick
        // up a descriptor that an earlier one left on the server.
        std::string dep = std::string("D") + c.minVersion + "_" + c.required;
        config({{"P", "1", "1"}});
        putDescriptor("P", "1", descriptor("P", "", dependencies({{dep, c.required}})));
        putDescriptor(dep, "", descriptor(dep, *c.minVersion ? std::string("minVersion=\"") + c.minVersion + "\"" : ""));
        run();
        if (!c.fails) {
            EXPECT_EQ(count("complete:P"), 1);
            EXPECT_EQ(count("error:"), 0);
            continue;
        }
        String text = "加载名字为 P 模块的依赖模块 " + dep + kVersionText + "依赖的版本为 " +
                      (*c.required ? String(c.required) : String("null")) + "，低于被依赖模块要求的最低兼容版本 " +
                      c.minVersion + "。";
        // The dependency itself completes; the version check concerns the plugin that asked for
        // it, so only P gets the error. An absent version is spelled "null" in the text.
        EXPECT_EQ(events, (std::vector<String>{"complete:L", "batch:L", "complete:" + dep, "error:P:" + text, "batch:P"}));
        auto lines = console();
        EXPECT_NE(std::find(lines.begin(), lines.end(), "[ModuleLoader] 模块加载失败：P" + text + "  e.errorID:7003"),
                  lines.end());
        EXPECT_EQ(loadErrorOf(loaderOf("P"))->get_errorID(), 7003);
        EXPECT_EQ(loaderOf("P")->getField("_uncomplete").toInt(), 0);  // released, but the gate stays shut
        EXPECT_FALSE(loaderOf("P")->get_avalable());
    }
}

TEST_F(ModuleLoaderTest, InDevelopmentAFailedVersionCheckHaltsBeforeLaterDependencies) {
    DebugUtil::_isDevelopment = Dynamic(true);
    config({{"P", "1", "1"}, {"D", "", "1"}});
    // Without the delay P might read its list while D is still loading. The check would then
    // happen only after E had been requested, and the halt could not be seen.
    server.delay(descriptorPath("P", "1"), 300);  // D is available when P reads its list
    putDescriptor("P", "1", descriptor("P", "", dependencies({{"D", "1.0"}, {"E", ""}})));
    putDescriptor("D", "", descriptor("D", "minVersion=\"2.0\""));
    putDescriptor("E", "", descriptor("E"));
    run();
    EXPECT_EQ(count("error:P:"), 1);
    EXPECT_EQ(loaderOf("E"), nullptr);  // not requested after the halt
    // The halt leaves the count as it was, whereas the same failure in release mode brings it back
    // to 0, as the test of the minimum versions shows.
    EXPECT_EQ(loaderOf("P")->getField("_uncomplete").toInt(), 1);
}

TEST_F(ModuleLoaderTest, ADependencyThatFailedEarlierAnswersAtOnce) {
    config({{"X", "1", "1"}});
    putDescriptor("X", "1", descriptor("X", "", dependencies({{"D", "1"}})));
    putDescriptor("D", "", descriptor("D", "minVersion=\"2\""));
    // Y is not in the configuration, so it starts only when asked for by name below, at a time
    // when X has already failed for good.
    putDescriptor("Y", "", descriptor("Y", "activator=\"test.plugins.SyncPlugin\"", dependencies({{"X", ""}})));
    run();
    ASSERT_EQ(count("error:X:"), 1);
    String xText = loadErrorOf(loaderOf("X"))->text;
    manager()->loadModuleByName(Dynamic("Y"));
    ASSERT_TRUE(untilBatches(3));
    // The event before the batch is Y's failure. It carries X's complete text as its detail, which
    // shows that the stored error is handed on and not a new one made.
    EXPECT_EQ(events.end()[-2], "error:Y:" + message5("Y", "X", xText));
    EXPECT_EQ(events.back(), "batch:Y");
    EXPECT_EQ(testplugins::constructed("Sync"), 0);
    // A failed loader is kept: asking again answers it, with no new attempt.
    size_t requests = server.requests().size();
    EXPECT_EQ(manager()->loadModuleByName(Dynamic("X")).get(), loaderOf("X"));
    pumpFor(50);
    EXPECT_EQ(server.requests().size(), requests);
    // The four are L, X, D and Y; asking for X again added none.
    EXPECT_EQ(manager()->get_numTotalLoaders(), 4);
}

TEST_F(ModuleLoaderTest, DependencyCyclesFailAndTheBatchSettles) {
    // Two kinds of cycle run in one batch: A and B need each other, and S needs itself. Without
    // detection these loaders would wait for one another and the batch would never settle.
    config({{"A", "1", "1"}, {"S", "1", "2"}});
    putDescriptor("A", "1", descriptor("A", "activator=\"test.plugins.SyncPlugin\"", dependencies({{"B", ""}})));
    putDescriptor("B", "", descriptor("B", "activator=\"test.plugins.SyncPlugin\"", dependencies({{"A", ""}})));
    putDescriptor("S", "1", descriptor("S", "activator=\"test.plugins.SyncPlugin\"", dependencies({{"S", ""}})));
    run();
    // B closes the ring, because it is loaded only once A has read its list and waits. B therefore
    // reports the path "B -> A -> B", and A fails afterwards with B's text as its detail.
    String bText = message5("B", "A", "循环依赖 B -> A -> B");
    // A set is used because the replies for S and for the A and B pair may arrive in either order;
    // only the last event is checked by position.
    std::set<String> got(events.begin(), events.end());
    EXPECT_TRUE(got.count("error:B:" + bText));
    EXPECT_TRUE(got.count("error:A:" + message5("A", "B", bText)));
    EXPECT_TRUE(got.count("error:S:" + message5("S", "S", "循环依赖 S -> S")));
    EXPECT_EQ(manager()->get_numErrorLoaders(), 3);
    EXPECT_EQ(events.back().rfind("batch:", 0), 0u);
    EXPECT_EQ(testplugins::constructed("Sync"), 0);
}

TEST_F(ModuleLoaderTest, DescriptorsThatCannotBeReadFailOnceWithoutRetry) {
    config({{"G", "1", "1"}, {"N", "1", "2"}, {"U", "1", "3"}});
    // Plain XML where a zlib stream is expected, garbage, and a dependency without a name.
    server.put(descriptorPath("G", "1"), descriptor("G", "activator=\"test.plugins.SyncPlugin\""));
    // This one is a proper zlib stream and fails only in the XML parser, while G already fails at
    // unpacking.
    server.put(descriptorPath("U", "1"), zlibOf("<plugin activator=\"test.plugins.SyncPlugin\"><unclosed></plugin>"));
    putDescriptor("N", "1",
                  descriptor("N", "activator=\"test.plugins.SyncPlugin\"", "<dependencies><dependency version=\"1\"/></dependencies>"));
    run();
    for (const char* name : {"G", "N", "U"}) {
        SCOPED_TRACE(name);
        ModuleLoader* l = loaderOf(name);
        ASSERT_TRUE(l && loadErrorOf(l));
        String prefix = "插件 " + String(name) + " 的 plugin.xml 无法解码或解析：";
        // The beginning must match and the text must be longer than that, so a reason has to
        // follow, whatever its wording.
        EXPECT_EQ(loadErrorOf(l)->text.compare(0, prefix.size(), prefix), 0) << loadErrorOf(l)->text;
        EXPECT_GT(loadErrorOf(l)->text.size(), prefix.size());
        EXPECT_EQ(count("error:" + String(name) + ":"), 1);
        // A descriptor that arrived but cannot be read is not fetched again, unlike a failed
        // download, which is tried four times.
        EXPECT_EQ(moduleLoaderRequestsOf(server, "/program/" + std::string(name) + "/").size(), 1u);
    }
    // N's XML is well formed. The missing name is found only while the dependency list is handled,
    // and it is still reported as an unreadable descriptor. It creates no loader, so the total
    // below is L, G, N and U.
    EXPECT_NE(loadErrorOf(loaderOf("N"))->text.find("non-empty"), String::npos);
    EXPECT_EQ(testplugins::constructed("Sync"), 0);
    EXPECT_EQ(manager()->get_numTotalLoaders(), 4);
}

TEST_F(ModuleLoaderTest, OnlyPluginMainClassesAreCreated) {
    config({{"R", "1", "1"}, {"U", "1", "2"}, {"P", "2.5", "3"}});
    // R names a class that exists but is no plugin, and U one that does not exist. Both must
    // complete without a main object instead of failing.
    putDescriptor("R", "1", descriptor("R", "activator=\"test.plugins.NotAPlugin\" classPath=\"R.swf\""));
    putDescriptor("U", "1", descriptor("U", "activator=\"test.plugins.Missing\""));
    putDescriptor("P", "2.5", descriptor("P", "activator=\"test.plugins.SyncPlugin\""));
    run();
    EXPECT_EQ(count("complete:"), 4);
    EXPECT_TRUE(mainOf("R").isNull());
    EXPECT_TRUE(mainOf("U").isNull());
    // The class has to be judged before an object is made; creating one and throwing it away would
    // already count here.
    EXPECT_EQ(testplugins::constructed("NotAPlugin"), 0);
    int naming = 0;
    for (auto& line : Traces::messages()) naming += line.find("test.plugins.NotAPlugin") != String::npos;
    // The refused class is named in exactly one trace message, so the reason for the missing main
    // object can be found.
    EXPECT_EQ(naming, 1);
    // The plugin main class: its folder first, then init with the root, name and descriptor.
    EXPECT_EQ(testplugins::log(), (std::vector<String>{"Sync: contextPath " + domain() + "/program/P/2.5/",
                                                       "Sync: init P root=yes settings=P extra=null"}));
    // The context path follows the configured version 2.5, so it names the folder the descriptor
    // came from.
    EXPECT_EQ(mainOf("P").as<testplugins::SyncPlugin>()->get_contextPath(), domain() + "/program/P/2.5/");
}

TEST_F(ModuleLoaderTest, TheLoadingMainIsItsClassInstance) {
    // The instance must exist before activation, because the loader takes this object as L's main
    // object. The count of 1 below is the one made here; a second would mean that the loader
    // created its own.
    testplugins::LoadingMain::instance = make<testplugins::LoadingMain>();
    putConfig(configXml("L", "1.0", {}));
    putDescriptor("L", "1.0", descriptor("L", "activator=\"com.quenby.lumivo.other.loading.LoadingMain\""));
    manager()->activate(root);
    // No plugins are defined, so there is only the loading plugin's batch, and run(), which waits
    // for two, cannot be used.
    ASSERT_TRUE(untilBatches(1));
    EXPECT_EQ(mainOf("L").asObject(), testplugins::LoadingMain::instance.get());
    EXPECT_EQ(testplugins::constructed("LoadingMain"), 1);
    EXPECT_EQ(testplugins::log().back(), "LoadingMain: init L root=yes settings=L extra=null");
}

TEST_F(ModuleLoaderTest, AsynchronousInitialisationEndsOnItsEventOrAfterThirtySeconds) {
    // The three plugins cover the ends of initialisation: A gets its event, E gets none and runs
    // into the time limit, and T throws inside init.
    config({{"A", "1", "1"}, {"E", "1", "2"}, {"T", "1", "3"}});
    putDescriptor("A", "1", descriptor("A", "activator=\"test.plugins.AsyncPlugin\""));
    putDescriptor("E", "1", descriptor("E", "activator=\"test.plugins.EagerAsyncPlugin\""));
    putDescriptor("T", "1", descriptor("T", "activator=\"test.plugins.ThrowingPlugin\""));
    manager()->activate(root);
    // Waits until T is through and the main objects of A and E exist. Only then have their waits
    // begun, so the clock steps below measure the full thirty seconds.
    ASSERT_TRUE(pumpUntil([&] { return count("complete:T") == 1 && mainOf("A").isObject() && mainOf("E").isObject(); }));
    pumpFor(50);
    // The throwing plugin: message 2 with the stack text, and it completes.
    String prefix = "[ModuleLoader] 初始化test.plugins.ThrowingPlugin模块主类出错！详情：\n";
    bool logged = false;
    for (auto& line : console())
        if (line.compare(0, prefix.size(), prefix) == 0) logged = line.find("plugin init failed") != String::npos;
    EXPECT_TRUE(logged);
    EXPECT_TRUE(mainOf("T").as<testplugins::ThrowingPlugin>());
    EXPECT_EQ(count("complete:A") + count("complete:E"), 0);

    // The event is handled during the dispatch, so A's completion can be checked without pumping.
    mainOf("A").as<testplugins::AsyncPlugin>()->dispatchEvent(make<ModuleLoaderEvent>("moduleInitialize"));
    EXPECT_EQ(count("complete:A"), 1);
    // One millisecond short of the limit E must still be waiting; the next step reaches 30000 ms
    // and ends it.
    advance(29999);
    EXPECT_EQ(count("complete:E"), 0);
    advance(1);
    EXPECT_EQ(count("complete:E"), 1);
    auto lines = console();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[ModuleLoader] 模块 E 异步初始化超时！"), lines.end());
    EXPECT_EQ(events.back(), "batch:E");
    // Late signals change nothing; the time-out of A was cleared.
    mainOf("E").as<testplugins::AsyncPlugin>()->dispatchEvent(make<ModuleLoaderEvent>("moduleInitialize"));
    mainOf("A").as<testplugins::AsyncPlugin>()->dispatchEvent(make<ModuleLoaderEvent>("moduleInitialize"));
    advance(60000);
    // L, A, E and T, each once. A second completion after the late events or the extra minute
    // would raise the number.
    EXPECT_EQ(count("complete:"), 4);
    int timeouts = 0;
    for (auto& line : console()) timeouts += line.find("异步初始化超时") != String::npos;
    EXPECT_EQ(timeouts, 1);
}

TEST(ModuleLoaderVersions, CompareVersion) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"1.0", "1.0", 0},   {"2", "10", -1},     {"1.0.1", "1.0", 1},   {"1.2", "1.2.0", -1},
        {"1.02", "1.2", -1}, {"1.2", "1.02", -1}, {"1.2.10", "1.2.9", 1}, {"1.10", "1.5", 1},
    };
    ClassInfo* cls = ClassRegistry::find("com.quenby.lumivo.moduleloader.ModuleLoader");
    for (auto& c : cases) {
        EXPECT_EQ(ModuleLoader::compareVersion(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        // The call through the class registry must agree with the direct one.
        EXPECT_EQ(cls->callStatic("compareVersion", {Dynamic(c.a), Dynamic(c.b)}), Dynamic(c.expected));
    }
}

namespace {
// How the dependency D that P names twice turns out.
enum class DepKind { Fine, TooOld, Broken };

// One parameter set of the duplicate test. The label becomes part of the test's name.
struct DuplicateCase {
    const char* label;
    DepKind kind;
    bool depFirst;  // D has settled before P reads its descriptor; else D is still loading then
};

// Runs the same duplicate dependency through the combinations of outcome and loading order.
class DuplicateDependencyTest : public ModuleLoaderTest, public ::testing::WithParamInterface<DuplicateCase> {
protected:
    // Settled means available or failed. A loader that does not exist yet is not settled, so the
    // method can serve as a pump condition from the start.
    bool settled(const char* name) {
        ModuleLoader* l = loaderOf(name);
        return l && (l->get_avalable() || loadErrorOf(l));
    }
};
}  // namespace

// Each wait ends on an outcome that arrives with or without the duplicate (D settling, P
// reading its descriptor); P's answer to D is synchronous, so it is checked right after.
TEST_P(DuplicateDependencyTest, ADependencyNamedTwiceSettlesItsDependantOnce) {
    const DuplicateCase& c = GetParam();
    // Both entries ask for version 1, which is below the minimum of 2 that D gets in the too-old
    // cases.
    putDescriptor("P", "", descriptor("P", "activator=\"test.plugins.SyncPlugin\"", dependencies({{"D", "1"}, {"D", "1"}})));
    if (c.kind == DepKind::Broken)
        server.put(descriptorPath("D", ""), "not a zlib stream");
    else
        putDescriptor("D", "", descriptor("D", c.kind == DepKind::TooOld ? "minVersion=\"2\"" : ""));
    Ref<ModuleLoaderManager> m = manager();
    // The manager hears a loader's first outcome only; P's own events are counted here.
    int pErrors = 0;
    // The listener is added after the request has returned. That is early enough, because P's
    // reply is handled only by the pumping that follows.
    auto loadP = [&] {
        m->loadModuleByName(Dynamic("P"))->addEventListener(ErrorEvent::ERROR, closure([&](const DynArgs&) {
            ++pErrors;
            return Dynamic();
        }));
    };
    if (c.depFirst) {
        m->loadModuleByName(Dynamic("D"));
        ASSERT_TRUE(pumpUntil([&] { return settled("D"); }));
        loadP();
        // Stops on either sign that P has dealt with its descriptor, so a failure ends the wait at
        // once and not at the time limit.
        ASSERT_TRUE(pumpUntil([&] { return loaderOf("P")->get_settingsXml() || loadErrorOf(loaderOf("P")); }));
    } else {
        loadP();
        ASSERT_TRUE(pumpUntil([&] { return settled("D"); }));
    }
    ModuleLoader* p = loaderOf("P");
    ModuleLoader* d = loaderOf("D");
    // The two entries share one loader for D; with P that makes two.
    EXPECT_EQ(m->get_numTotalLoaders(), 2);
    if (c.kind == DepKind::Fine) {
        EXPECT_TRUE(p->get_avalable());
        // Both entries were released. Had only one been taken off, the count would stay at 1 and P
        // would never activate; activating for each entry would show as two constructions below.
        EXPECT_EQ(p->getField("_uncomplete").toInt(), 0);
        EXPECT_EQ(count("complete:P"), 1);
        EXPECT_EQ(count("error:"), 0);
        EXPECT_EQ(pErrors, 0);
        EXPECT_EQ(testplugins::constructed("Sync"), 1);
    } else {
        // For a version that is too old the reason is P's own finding; for a broken D it is D's
        // stored error text, passed on.
        String detail = c.kind == DepKind::TooOld ? "依赖的版本为 1，低于被依赖模块要求的最低兼容版本 2。"
                                                  : loadErrorOf(d)->text;
        EXPECT_FALSE(p->get_avalable());
        // Both entries meet the same failure, but P may report it only once.
        EXPECT_EQ(pErrors, 1);
        EXPECT_EQ(count("error:P:"), 1);
        EXPECT_EQ(count("error:P:" + message5("P", "D", detail)), 1);
        EXPECT_EQ(count("complete:P"), 0);
        EXPECT_EQ(testplugins::constructed("Sync"), 0);
    }
    // The batch has settled, with P last.
    EXPECT_EQ(m->get_numCompleteLoaders() + m->get_numErrorLoaders(), 2);
    EXPECT_EQ(events.back(), "batch:P");
    // When D was loaded first, it settled as a batch of its own before P was asked for. Otherwise
    // D joined P's batch and there is only one.
    EXPECT_EQ(count("batch:"), c.depFirst ? 2 : 1);
}

// The labels must be unique and made of letters, digits or underscores, because the test framework
// accepts nothing else in a test name.
INSTANTIATE_TEST_SUITE_P(Cases, DuplicateDependencyTest,
                         ::testing::Values(DuplicateCase{"LoadingFine", DepKind::Fine, false},
                                           DuplicateCase{"LoadingTooOld", DepKind::TooOld, false},
                                           DuplicateCase{"LoadingBroken", DepKind::Broken, false},
                                           DuplicateCase{"SettledFine", DepKind::Fine, true},
                                           DuplicateCase{"SettledTooOld", DepKind::TooOld, true},
                                           DuplicateCase{"SettledBroken", DepKind::Broken, true}),
                         [](const ::testing::TestParamInfo<DuplicateCase>& info) { return String(info.param.label); });

// Loaders that fail (an unreadable descriptor, a failed or too old dependency, a missing
// descriptor) are freed with their manager: the live objects return to their count.
TEST_F(ModuleLoaderTest, FailedLoadersAreFreedWithTheirManager) {
    server.put(descriptorPath("B", ""), "not a zlib stream");
    putDescriptor("C", "", descriptor("C", "", dependencies({{"B", ""}})));
    putDescriptor("O", "", descriptor("O", "minVersion=\"2\""));
    // T names O twice, so the release is also checked for a loader that asked for the same
    // dependency more than once.
    putDescriptor("T", "", descriptor("T", "", dependencies({{"O", "1"}, {"O", "1"}})));
    auto batch = [&] {
        freshManager();
        for (const char* name : {"C", "T", "M"}) manager()->loadModuleByName(Dynamic(name));
        // The five are C, T and M with the dependencies B and O. Asking for both conditions makes
        // sure that the descriptors were read and that everything has settled.
        ASSERT_TRUE(pumpUntil([&] { return manager()->get_numTotalLoaders() == 5 && count("batch:") == 1; }));
        EXPECT_EQ(manager()->get_numErrorLoaders(), 3);  // B, C and T; M completes without a descriptor
        // Drops the static reference to the manager, so that its loaders can go with it; an object
        // still counted afterwards is held from somewhere else, for example by a listener or by a
        // cycle of references.
        ModuleLoaderManager::_ajc_instance = nullptr;
        events.clear();
        // A transfer lets go of its loader on its worker thread once it has ended.
        EXPECT_TRUE(pumpUntil([] { return TransferEngine::shared().running() == 0; }));
        // The condition never holds and the limit is zero, so this is just one last short pump,
        // and its result is ignored on purpose.
        pumpUntil([] { return false; }, 0);
    };
    batch();  // the first run makes what lives for the whole program
    int64_t before = Object::liveCount();
    batch();
    // The second run must leave as many live objects as it found. A loader that stays alive in any
    // of the failure cases raises the number.
    EXPECT_EQ(Object::liveCount(), before);
}
