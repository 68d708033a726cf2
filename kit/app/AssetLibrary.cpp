/*
 * Maps asset ids to paths and types read from a JSON manifest. fromManifestFile works out the root
 * folder from the manifest's own location, then fills the table; lookups join root and relative
 * path on each call, so a later change of rootPath moves every asset. Loading raises on a bad
 * manifest, while looking up an unknown id just gives an empty string.
 */
#include "kit/app/AssetLibrary.h"
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include "kit/display/Error.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Containers.h"

AssetLibrary::AssetLibrary() = default;

String AssetLibrary::getPath(const String& id) const {
    auto it = _assets.find(id);
    return it == _assets.end() ? String() : rootPath + it->second.path;
}

String AssetLibrary::getType(const String& id) const {
    auto it = _assets.find(id);
    return it == _assets.end() ? String() : it->second.type;
}

Ref<Array> AssetLibrary::list() const {
    auto a = make<Array>();
    for (auto& [id, asset] : _assets) a->push(Dynamic(id));
    return a;
}

Ref<AssetLibrary> AssetLibrary::fromManifestFile(const String& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) IOError::raise("asset manifest not found: " + path);
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns the parser's exceptions off: bad text comes back as a discarded
    // value, which the next line turns into the kit's own error.
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) Error::raise("asset manifest is not a JSON object: " + path);
    auto lib = make<AssetLibrary>();
    size_t slash = path.rfind('/');
    // The slash is kept, as paths are joined by plain concatenation. "app/manifest/list.json"
    // gives "app/manifest/" and then "app/"; a bare file name gives an empty root, relative to the
    // working directory.
    String folder = slash == String::npos ? String() : path.substr(0, slash + 1);
    // The manifest sits in "manifest/": asset paths start from the folder above it.
    if (folder.size() >= 9 && folder.compare(folder.size() - 9, 9, "manifest/") == 0)
        folder.resize(folder.size() - 9);
    lib->rootPath = folder;
    if (doc.contains("name") && doc["name"].is_string()) lib->name = doc["name"].get<String>();
    // A manifest without "assets" is valid and gives an empty library.
    if (doc.contains("assets")) {
        if (!doc["assets"].is_array()) Error::raise("asset manifest: \"assets\" is not a list: " + path);
        for (const auto& a : doc["assets"]) {
            // One entry without a text id fails the whole load, as there would be no key to store
            // it under.
            if (!a.is_object() || !a.contains("id") || !a["id"].is_string())
                Error::raise("asset manifest: an asset without an id: " + path);
            Asset asset;
            // A missing or non-text path falls back to the id, so an entry holding only an id
            // still resolves.
            asset.path = a.contains("path") && a["path"].is_string() ? a["path"].get<String>() : a["id"].get<String>();
            asset.type = a.contains("type") && a["type"].is_string() ? a["type"].get<String>() : "BINARY";
            // A repeated id replaces the earlier entry.
            lib->_assets[a["id"].get<String>()] = asset;
        }
    }
    return lib;
}

RT_REGISTER_CLASS(AssetLibrary, "kit.utils.AssetLibrary", Object) {
    RT_FIELD(name);
    RT_FIELD(rootPath);
    RT_METHOD(exists);
    RT_METHOD(getPath);
    RT_METHOD(getType);
    RT_METHOD(list);
    b.staticMethod("fromManifestFile", &AssetLibrary::fromManifestFile);
}
