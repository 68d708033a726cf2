#pragma once
// The plugin-loader flow against a loopback download server: configuration and descriptor
// builders, the manager's events recorded in order, and the console lines of the loader.
#include <string>
#include <vector>

#include "LoaderTestSupport.h"
#include "TestPlugins.h"
#include "kit/display/Sprite.h"
#include "moduleloader/ModuleLoaderManager.h"
#include "support/FixtureServer.h"

namespace loadertest {

struct Def {
    std::string name;
    std::string version;
    std::string priority;  // the attribute's text; "-" leaves the attribute out
};

// <config><loading name version/><plugin-defs><plugin .../>...</plugin-defs></config>
std::string configXml(const std::string& loading, const std::string& loadingVersion, const std::vector<Def>& defs);
// A descriptor: <plugin name="P" attrs>inner</plugin>.
std::string descriptor(const std::string& name, const std::string& attrs = "", const std::string& inner = "");
// <dependencies><dependency name version/>...</dependencies>; an empty version leaves it out.
std::string dependencies(const std::vector<std::pair<std::string, std::string>>& deps);

class ManagerTest : public LoaderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The domain without its trailing "/".
    std::string domain() const;
    // Release files are zlib streams, development files plain.
    void putConfig(const std::string& xml);
    // Below "program/<name>/<folder>/" (no folder part when folder is empty).
    void putDescriptor(const std::string& name, const std::string& folder, const std::string& xml);
    std::string descriptorPath(const std::string& name, const std::string& folder) const;

    Ref<ModuleLoaderManager> manager() { return ModuleLoaderManager::get_instance(); }
    // A new manager with the event recorder on it (the old one is dropped).
    void freshManager();
    ModuleLoader* loaderOf(const std::string& name);
    // The failure that stopped a loader (null while none), read by name.
    static ErrorEvent* loadErrorOf(ModuleLoader* loader) { return loader->getField("_loadError").as<ErrorEvent>(); }

    // "complete:P", "error:P:text", "batch:P", in dispatch order.
    std::vector<String> events;
    int count(const String& prefix) const;
    // Pumps until n batch events have been seen.
    bool untilBatches(int n);
    // Console lines of the loader, without the source prefix.
    static std::vector<String> console();

    FixtureServer server;
    Ref<Sprite> root;
    Traces traces;
};

}  // namespace loadertest
