/*
 * Builds the XML that the manager tests serve, puts it on the test server and records what the
 * manager reports. A test sets the development switch first, then places config and descriptors,
 * because the switch decides both path and encoding: plain XML when on, zlib data when off.
 * Manager events end up as short texts in one list, which the counting and waiting helpers read by
 * prefix.
 */
#include "ManagerTestSupport.h"

#include "moduleloader/DebugUtil.h"
#include "moduleloader/Flashvars.h"
#include "moduleloader/ModuleLoaderErrorEvent.h"
#include "moduleloader/ModuleLoaderEvent.h"

namespace loadertest {

std::string configXml(const std::string& loading, const std::string& loadingVersion, const std::vector<Def>& defs) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- plugins -->\n<config>\n\t<loading name=\"" +
                      loading + "\" version=\"" + loadingVersion + "\"/>\n\t<plugin-defs>\n";
    for (auto& d : defs) {
        xml += "\t\t<plugin name=\"" + d.name + "\" version=\"" + d.version + "\"";
        // The priority "-" leaves the attribute out, while an empty priority still writes
        // priority="", so both forms can be tested.
        if (d.priority != "-") xml += " priority=\"" + d.priority + "\"";
        xml += "/>\n";
    }
    return xml + "\t</plugin-defs>\n</config>\n";
}

// The attributes and inner XML go in as they are, so the caller supplies quoting and well-formed
// markup.
std::string descriptor(const std::string& name, const std::string& attrs, const std::string& inner) {
    return "<plugin name=\"" + name + "\" " + attrs + ">" + inner + "</plugin>";
}

std::string dependencies(const std::vector<std::pair<std::string, std::string>>& deps) {
    std::string xml = "<dependencies>";
    for (auto& [name, version] : deps) {
        xml += "<dependency name=\"" + name + "\"";
        // An empty version leaves the attribute out, which makes a dependency that names no
        // version.
        if (!version.empty()) xml += " version=\"" + version + "\"";
        xml += "/>";
    }
    return xml + "</dependencies>";
}

void ManagerTest::SetUp() {
    // The base class must run first: it saves the launch parameters that are overwritten below.
    LoaderTest::SetUp();
    testplugins::reset();
    Flashvars::Domain = domain();
    Flashvars::Version = String("5");
    root = make<Sprite>();
    freshManager();
}

void ManagerTest::TearDown() {
    // The manager goes before the plugins are reset, and the base class restores the globals last.
    ModuleLoaderManager::_ajc_instance = nullptr;
    testplugins::reset();
    LoaderTest::TearDown();
}

std::string ManagerTest::domain() const {
    std::string d = server.domain();
    // The last character is cut off because the paths served here start with their own slash.
    return d.substr(0, d.size() - 1);
}

void ManagerTest::putConfig(const std::string& xml) {
    bool dev = DebugUtil::get_IsDevelopment();
    // The 5 in the name is the Version set in SetUp; the two have to change together.
    server.put(std::string("/configs/lumivo-config_5") + (dev ? ".xml" : ".zpk"), dev ? xml : zlibOf(xml));
}

std::string ManagerTest::descriptorPath(const std::string& name, const std::string& folder) const {
    bool dev = DebugUtil::get_IsDevelopment();
    std::string path = "/program/" + name + "/";
    // The folder counts only with the switch off: name P and folder 1 give "/program/P/1/.zpk",
    // and with the switch on "/program/P/plugin.xml".
    if (!dev && !folder.empty()) path += folder + "/";
    return path + (dev ? "plugin.xml" : ".zpk");
}

void ManagerTest::putDescriptor(const std::string& name, const std::string& folder, const std::string& xml) {
    server.put(descriptorPath(name, folder), DebugUtil::get_IsDevelopment() ? xml : zlibOf(xml));
}

void ManagerTest::freshManager() {
    // The old instance is dropped before manager() is called, so the listeners go onto a new one
    // and the event list starts empty with it.
    ModuleLoaderManager::_ajc_instance = nullptr;
    events.clear();
    Ref<ModuleLoaderManager> m = manager();
    m->addEventListener("moduleLoaderComplete", closure([this](const DynArgs& a) {
        auto* e = a[0].as<ModuleLoaderEvent>();
        events.push_back("complete:" + e->name.value_or("<null>"));
        return Dynamic();
    }));
    m->addEventListener("moduleLoaderError", closure([this](const DynArgs& a) {
        auto* e = a[0].as<ModuleLoaderErrorEvent>();
        // Errors read "error:name:text", so a test can count by kind alone or by kind and name.
        events.push_back("error:" + e->name.value_or("<null>") + ":" + e->text);
        return Dynamic();
    }));
    m->addEventListener("moduleBatchLoaderComplete", closure([this](const DynArgs& a) {
        auto* e = a[0].as<ModuleLoaderEvent>();
        events.push_back("batch:" + e->name.value_or("<null>"));
        return Dynamic();
    }));
}

// Gives null for a name the manager has no loader for, so callers must check before use.
ModuleLoader* ManagerTest::loaderOf(const std::string& name) {
    const Dynamic* l = manager()->get_moduleLoaders()->map.find(name);
    return l ? l->as<ModuleLoader>() : nullptr;
}

int ManagerTest::count(const String& prefix) const {
    int n = 0;
    for (auto& e : events)
        if (e.compare(0, prefix.size(), prefix) == 0) ++n;
    return n;
}

// The test is "at least n", since one pump can deliver several batches. The count starts from the
// last freshManager, not from this call.
bool ManagerTest::untilBatches(int n) { return pumpUntil([&] { return count("batch:") >= n; }); }

// Needs a live Traces object to have anything to read. Lines from other sources are skipped, and
// the prefix is cut off so that only the message remains.
std::vector<String> ManagerTest::console() {
    std::vector<String> out;
    for (auto& line : Traces::lines()) {
        static const String source = "moduleloader/DebugUtil:115: ";
        if (line.compare(0, source.size(), source) == 0) out.push_back(line.substr(source.size()));
    }
    return out;
}

}  // namespace loadertest
