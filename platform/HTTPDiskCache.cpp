/*
 * Selects URLs by prefix and suffix, maps each to a file name and stores its bytes compressed. A
 * caller asks whether the URL qualifies, derives the path, then looks for the file or saves to it.
 * The folder and the filters are process-wide state without a lock, so they should be set before
 * loads start.
 */
#include "platform/HTTPDiskCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "runtime/Deflate.h"
#include "runtime/Exception.h"
#include "runtime/FileSystem.h"
#include "runtime/Md5.h"

const String HTTPDiskCache::SUFFIX = ".TrvCache";

namespace {
// Starts as an empty text rather than none; the cache test treats both as off.
std::optional<String> s_cachePath = String();
std::optional<HTTPDiskCache::Filters> s_cacheFilters;

String trimmed(const String& s) {
    size_t a = s.find_first_not_of(" \t\r\n\f\v");
    if (a == String::npos) return "";
    size_t b = s.find_last_not_of(" \t\r\n\f\v");
    return s.substr(a, b - a + 1);
}

bool endsWith(const String& s, const String& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}
}  // namespace

void HTTPDiskCache::setCachePath(const std::optional<String>& folder) {
    std::optional<String> f = folder;
    if (f && (f->empty() || f->back() != '/')) *f += '/';
    s_cachePath = f;
    if (f && !FileSystem::exists(*f)) FileSystem::createDirectory(*f);
}

const std::optional<String>& HTTPDiskCache::getCachePathSetting() { return s_cachePath; }

void HTTPDiskCache::setCacheFilters(const std::optional<Filters>& filters) { s_cacheFilters = filters; }

void HTTPDiskCache::addCacheFilter(const std::optional<String>& prefix, const std::vector<String>& suffixes) {
    // A blank prefix is refused because an empty one would match every URL. Trimming serves this
    // test only; the prefix is stored as given.
    if (!prefix || trimmed(*prefix).empty()) throwValue(Dynamic("url == null || url.length == 0"));
    if (!s_cacheFilters) s_cacheFilters = Filters();
    // Adding the same prefix again extends its suffix list instead of making a second entry.
    auto it = std::find_if(s_cacheFilters->begin(), s_cacheFilters->end(), [&](auto& e) { return e.first == *prefix; });
    if (it == s_cacheFilters->end()) {
        s_cacheFilters->push_back({*prefix, {}});
        // The append may have moved the storage, so the iterator is taken afresh.
        it = s_cacheFilters->end() - 1;
    }
    it->second.insert(it->second.end(), suffixes.begin(), suffixes.end());
}

bool HTTPDiskCache::shouldCache(const String& url) {
    if (!s_cachePath || s_cachePath->empty() || !s_cacheFilters) return false;
    // The suffix is tested without the version query: "a.swf?version=3" is tested as "a.swf". The
    // prefix is still compared with the whole URL.
    size_t v = url.rfind("?version");
    String tested = v == String::npos ? url : url.substr(0, v);
    for (auto& [prefix, suffixes] : *s_cacheFilters) {
        // A prefix whose suffixes all fail does not end the search; a later entry may still match.
        if (url.compare(0, prefix.size(), prefix) != 0) continue;
        for (auto& s : suffixes)
            if (endsWith(tested, s)) return true;
    }
    return false;
}

String HTTPDiskCache::getCachePath(const String& url) {
    // The hash covers the full URL with its query, so a new version gets its own file and the old
    // copy stays.
    return s_cachePath.value_or(String()) + Md5::hex(url) + SUFFIX;
}

bool HTTPDiskCache::hasCached(const String& path, const std::optional<String>& url) {
    // A given URL takes precedence, and the path is then ignored.
    return FileSystem::exists(url ? getCachePath(*url) : path);
}

void HTTPDiskCache::saveUriToCache(const String& path, const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> encoded = encodeCache(bytes);
    // A private temporary per writer, renamed into place: two loads of the same URL never
    // interleave their bytes, and a reader sees the old file or the new one.
    String tmp = path + ".XXXXXX";
    // The call replaces the six X characters inside the string itself, so later steps use the real
    // name.
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) throw std::runtime_error("cannot create " + tmp + ": " + std::strerror(errno));
    ::fchmod(fd, 0644);
    size_t done = 0;
    while (done < encoded.size()) {
        ssize_t w = ::write(fd, encoded.data() + done, encoded.size() - done);
        // A signal before any byte was written is no failure; a short write just advances the
        // offset and loops.
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            // Closing and unlinking may overwrite errno, so it is saved for the message.
            int e = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            throw std::runtime_error("cannot write " + tmp + ": " + std::strerror(e));
        }
        done += size_t(w);
    }
    ::close(fd);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int e = errno;
        ::unlink(tmp.c_str());
        throw std::runtime_error("cannot rename " + tmp + ": " + std::strerror(e));
    }
}

std::vector<uint8_t> HTTPDiskCache::encodeCache(const std::vector<uint8_t>& bytes) {
    // The raw format must stay the same here and in the decoder, or existing cache files become
    // unreadable.
    return Deflate::compress(bytes.data(), bytes.size(), Deflate::Format::Raw);
}

std::vector<uint8_t> HTTPDiskCache::decodeCache(const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> out;
    // SIZE_MAX sets no practical limit on the inflated size.
    if (Deflate::inflateAll(bytes.data(), bytes.size(), Deflate::Format::Raw, SIZE_MAX, out) != Deflate::Status::Ok)
        throwValue(Dynamic("The cached data is damaged"));
    return out;
}
