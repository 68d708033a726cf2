#pragma once
// A set of asset files beside the executable, read from a manifest:
//   {"name": "default", "assets": [{"id": "assets/close.png", "path": "assets/close.png",
//                                   "type": "IMAGE"}]}
// Paths are relative to the manifest's folder's parent (the executable's folder for
// "manifest/default.json").
#include <map>
#include "runtime/Dynamic.h"

class Array;

class AssetLibrary : public Object {
    RT_CLASS(AssetLibrary)
public:
    AssetLibrary();
    String name;
    String rootPath;  // with a trailing "/"

    bool exists(const String& id) const { return _assets.count(id) != 0; }
    // The file of an asset, or "" when the library has no such id.
    String getPath(const String& id) const;
    String getType(const String& id) const;
    Ref<Array> list() const;

    // Reads a manifest file; throws an Error naming the file and the fault.
    static Ref<AssetLibrary> fromManifestFile(const String& path);

private:
    struct Asset {
        String path, type;
    };
    std::map<String, Asset> _assets;
};
