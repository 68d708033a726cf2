#pragma once
// The asset manifest of the program: registers "default" at the executable's folder +
// "manifest/default.json" and lists what the preloader must load.
#include "runtime/Containers.h"

class ManifestResources : public Object {
    RT_CLASS(ManifestResources)
public:
    static Ref<Array> preloadLibraries;      // asset libraries added as objects
    static Ref<Array> preloadLibraryNames;   // libraries loaded by name
    // config may carry "rootPath"; without it the executable's folder is the root.
    static void init(const Dynamic& config);
};
