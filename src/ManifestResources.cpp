/*
 * Points the asset system at the default library's manifest, then sorts that library into one of
 * two lists: the object itself if it can already be fetched, otherwise its name.
 */
#include "src/ManifestResources.h"
#include "kit/app/Assets.h"
#include "kit/app/System.h"
#include "runtime/ClassBuilder.h"

Ref<Array> ManifestResources::preloadLibraries;
Ref<Array> ManifestResources::preloadLibraryNames;

void ManifestResources::init(const Dynamic& config) {
    preloadLibraries = make<Array>();
    preloadLibraryNames = make<Array>();
    Dynamic root;
    if (config.isReference() && config.asObject()->hasField("rootPath")) root = config.get("rootPath");
    // A missing, null or empty root falls back to the application directory. No separator is added
    // below, so a root must end in one: "data/" gives "data/manifest/default.json".
    String rootPath = root.isNull() || root.toString().empty() ? System::applicationDirectory() : root.toString();
    Assets::registerLibraryPath("default", rootPath + "manifest/default.json");
    if (AssetLibrary* loaded = Assets::getLibrary("default"))
        preloadLibraries->push(Dynamic(loaded));
    else
        preloadLibraryNames->push(Dynamic("default"));
}

RT_REGISTER_CLASS(ManifestResources, "ManifestResources", Object) {
    b.staticField("preloadLibraries", &ManifestResources::preloadLibraries);
    b.staticField("preloadLibraryNames", &ManifestResources::preloadLibraryNames);
    b.staticMethod("init", &ManifestResources::init);
}
