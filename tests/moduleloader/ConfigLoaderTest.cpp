/*
 * Serves plugin configurations from the test server and checks what ConfigLoader makes of them:
 * the parsed records, the version lookup and the reported failures. The fixture's load() starts a
 * loader, pumps until "complete" or "ioError" has filled the caller's outcome string, and returns
 * the loader so that its data can be examined. A usable body is a zlib-compressed XML document
 * with a loading element and a plugin-defs element; when a load fails, get_data() stays null.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "ManagerTestSupport.h"
#include "moduleloader/ConfigLoader.h"
#include "moduleloader/DebugUtil.h"

using namespace loadertest;

namespace {
class ConfigLoaderTest : public ManagerTest {
protected:
    // Loads the served configuration; "complete" or the failure's text.
    Ref<ConfigLoader> load(String& outcome, const String& url = "") {
        // The outcome must come in empty, or the wait below ends at once. The listeners keep a
        // reference to it, so callers declare it before the loader and it outlives the loader's
        // reference.
        auto loader = make<ConfigLoader>();
        loader->addEventListener("complete", closure([&outcome](const DynArgs&) {
            outcome = "complete";
            return Dynamic();
        }));
        loader->addEventListener("ioError", closure([&outcome](const DynArgs& a) {
            outcome = "ioError:" + a[0].as<ErrorEvent>()->text;
            return Dynamic();
        }));
        loader->load(url.empty() ? domain() + "/configs/lumivo-config_5.zpk" : url);
        EXPECT_TRUE(pumpUntil([&] { return !outcome.empty(); }));
        return loader;
    }
};

// Keeps a missing attribute apart from an empty one, which would look the same in the joined
// strings.
String text(const std::optional<String>& t) { return t ? *t : String("<null>"); }
}  // namespace

TEST_F(ConfigLoaderTest, RecordsInDocumentOrder) {
    putConfig(
        "<config><plugin name=\"Out\" priority=\"1\"/>"
        "<loading name=\"L\" version=\"0.9\"/><loading name=\"L2\" version=\"x\"/>"
        "<plugin-defs><plugin name=\"A\" version=\"1\" priority=\"-2.5\"/><plugin name=\"B\" priority=\"x\"/>"
        "<plugin name=\"A\" version=\"2\" priority=\"\"/><plugin name=\"L\" version=\"3\"/><other name=\"O\"/></plugin-defs>"
        "<plugin-defs><plugin name=\"Second\"/></plugin-defs></config>");
    String outcome;
    Ref<ConfigLoader> loader = load(outcome);
    ASSERT_EQ(outcome, "complete");
    Ref<ConfigData> data = loader->get_data();
    ASSERT_TRUE(data);
    // Of the two loading elements the first one counts.
    EXPECT_EQ(data->loadingModule->pluginName, std::optional<String>("L"));
    EXPECT_EQ(data->loadingModule->version, std::optional<String>("0.9"));
    std::vector<String> seen;
    // Only plugin children of the first plugin-defs become records, so "Out", "Second" and the
    // element "other" are absent. Duplicates such as the second "A" are kept.
    for (auto& item : data->pluginDefs->items) {
        auto* d = item.as<PluginData>();
        // A priority that is missing or empty reads as 0, and one that is not a number, like "x",
        // as NaN, which is spelled out here to make it comparable.
        seen.push_back(text(d->pluginName) + "/" + text(d->version) + "/" +
                       (std::isnan(d->priority) ? String("NaN") : Dynamic(d->priority).toString()));
    }
    EXPECT_EQ(seen, (std::vector<String>{"A/1/-2.5", "B/<null>/NaN", "A/2/0", "L/3/0"}));
    // The first definition in document order wins, so "A" gives 1 and not 2, and a definition goes
    // before the loading module: "L" gives 3, not 0.9. A plugin found without a version gives
    // nullopt, while an unknown name gives an empty string. Names are case-sensitive, so "a" is
    // unknown.
    struct Case {
        const char* name;
        std::optional<String> version;
    } cases[] = {{"A", "1"}, {"B", std::nullopt}, {"L", "3"}, {"Out", ""}, {"Second", ""}, {"a", ""}};
    for (auto& c : cases) EXPECT_EQ(data->getPluginVersionByName(c.name), c.version) << c.name;
    EXPECT_FALSE(loader->getField("_configXml").isNull());
}

TEST_F(ConfigLoaderTest, VersionLookupWithoutDefinitions) {
    auto empty = make<ConfigData>();
    // The lookup also works on a record that was never filled, with no definitions and no loading
    // module set by the test.
    EXPECT_EQ(empty->getPluginVersionByName("X"), std::optional<String>(""));
    putConfig(configXml("Only", "7", {}));
    String outcome;
    Ref<ConfigLoader> loader = load(outcome);
    ASSERT_EQ(outcome, "complete");
    EXPECT_EQ(loader->get_data()->pluginDefs->length(), 0);
    // With no definition to match, the lookup falls back to the loading module.
    EXPECT_EQ(loader->get_data()->getPluginVersionByName("Only"), std::optional<String>("7"));
}

TEST_F(ConfigLoaderTest, FailuresAreReportedAndLeaveNoData) {
    // The cases fail one step later each time: the request, the inflating, then the search for
    // each of the two required elements.
    struct Case {
        const char* name;
        std::string body;
        int status;
        const char* text;  // the beginning of the failure's text
    } cases[] = {
        {"missing", "", 404, ""},
        {"not inflatable", "<config/>", 200, "插件配置文件无法解码或解析："},
        {"no loading", zlibOf("<config><plugin-defs/></config>"), 200, "插件配置文件无法解码或解析：no loading element"},
        {"no plugin-defs", zlibOf("<config><loading name=\"L\"/></config>"), 200,
         "插件配置文件无法解码或解析：no plugin-defs element"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.put("/configs/lumivo-config_5.zpk", c.body);
        // Called for the 200 cases too, where the body must still arrive for decoding to be what
        // fails.
        server.fail("/configs/lumivo-config_5.zpk", c.status);
        String outcome;
        Ref<ConfigLoader> loader = load(outcome);
        // Compares only the beginning: 8 is the length of "ioError:", and strlen counts bytes, as
        // String does, so the Chinese text matches. An empty expected text checks just the kind of
        // failure.
        EXPECT_EQ(outcome.compare(0, 8 + strlen(c.text), "ioError:" + String(c.text)), 0) << outcome;
        EXPECT_EQ(loader->get_data(), nullptr);
    }
}

TEST_F(ConfigLoaderTest, ARefusedRequestIsReportedAsAnIoError) {
    auto loader = make<ConfigLoader>();
    int id = 0;
    String type;
    // Listens directly instead of using load(), which keeps the text but not the error ID.
    loader->addEventListener("ioError", closure([&](const DynArgs& a) {
        type = a[0].as<ErrorEvent>()->type;
        id = a[0].as<ErrorEvent>()->get_errorID();
        return Dynamic();
    }));
    // A redirect to a file URL is refused by URLLoader with a securityError; ConfigLoader's
    // listeners are to see it as an ioError.
    server.redirect("/configs/lumivo-config_5.zpk", "file:///etc/hostname");
    loader->load(domain() + "/configs/lumivo-config_5.zpk");
    ASSERT_TRUE(pumpUntil([&] { return id != 0; }));
    EXPECT_EQ(type, "ioError");
    EXPECT_EQ(id, 2048);  // the refusal's code, passed on
    EXPECT_EQ(loader->get_data(), nullptr);
}
