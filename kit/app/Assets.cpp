/*
 * Keeps two process-wide tables keyed by library name: one maps a name to its manifest path, the
 * other to a library object. loadLibrary joins them, taking the path from the first and storing
 * the parsed library in the second. Nothing here locks, so callers must not use the tables from
 * several threads at once.
 */
#include "kit/app/Assets.h"
#include <map>
#include "kit/display/Error.h"
#include "runtime/ClassBuilder.h"

namespace {
// Built on first use, so a registration made during static initialisation finds a constructed map.
std::map<String, String>& paths() {
    static std::map<String, String> p;
    return p;
}
std::map<String, Ref<AssetLibrary>>& libraries() {
    static std::map<String, Ref<AssetLibrary>> l;
    return l;
}
}  // namespace

void Assets::registerLibraryPath(const String& name, const String& path) { paths()[name] = path; }

String Assets::libraryPath(const String& name) {
    auto it = paths().find(name);
    return it == paths().end() ? String() : it->second;
}

void Assets::registerLibrary(const String& name, const Ref<AssetLibrary>& lib) {
    // Registering null removes the entry, so lookups never meet a stored null.
    if (lib) libraries()[name] = lib;
    else libraries().erase(name);
}

AssetLibrary* Assets::getLibrary(const String& name) {
    auto it = libraries().find(name);
    return it == libraries().end() ? nullptr : it->second.get();
}

Ref<AssetLibrary> Assets::loadLibrary(const String& name) {
    String path = libraryPath(name);
    if (path.empty()) Error::raise("no path registered for the asset library \"" + name + "\"");
    auto lib = AssetLibrary::fromManifestFile(path);
    // A name in the manifest is kept, but the table key stays the requested name, so getLibrary
    // finds it even when the two differ.
    if (lib->name.empty()) lib->name = name;
    registerLibrary(name, lib);
    return lib;
}

void Assets::reset() {
    paths().clear();
    libraries().clear();
}

RT_REGISTER_CLASS(Assets, "kit.utils.Assets", Object) {
    b.staticMethod("registerLibraryPath", &Assets::registerLibraryPath);
    b.staticMethod("libraryPath", &Assets::libraryPath);
    b.staticMethod("getLibrary", &Assets::getLibrary);
    b.staticMethod("loadLibrary", &Assets::loadLibrary);
}
