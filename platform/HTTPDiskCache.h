#pragma once
// The disk cache of the HTTP client: copies of selected downloads, stored raw-deflated
// under the MD5 of their URL, and served to later loads of the same URL. Off until both a
// folder and filters are set. Settings belong to the main thread; the file operations run
// on the transfer workers.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>
#include "runtime/Dynamic.h"

class HTTPDiskCache {
public:
    static const String SUFFIX;  // ".TrvCache"

    // A folder gets a final "/" and is created when missing; none turns the cache off.
    static void setCachePath(const std::optional<String>& folder);
    static const std::optional<String>& getCachePathSetting();
    // URL prefix -> file-name suffixes; none turns the cache off.
    using Filters = std::vector<std::pair<String, std::vector<String>>>;
    static void setCacheFilters(const std::optional<Filters>& filters);
    static void addCacheFilter(const std::optional<String>& prefix, const std::vector<String>& suffixes);
    static bool shouldCache(const String& url);
    static String getCachePath(const String& url);
    static bool hasCached(const String& path, const std::optional<String>& url = std::nullopt);
    // Writes the encoded bytes under a temporary name and renames it into place.
    static void saveUriToCache(const String& path, const std::vector<uint8_t>& bytes);
    static std::vector<uint8_t> encodeCache(const std::vector<uint8_t>& bytes);
    // Throws a DynamicException when the bytes are not one whole raw deflate stream.
    static std::vector<uint8_t> decodeCache(const std::vector<uint8_t>& bytes);
};
