#pragma once
// The HTTP client behind the application kit's HTTP request: each load is one job on the
// transfer engine's workers, running one libcurl easy transfer (or a file read when the
// URI names no http:// or https:// address), and settling its promise on the main thread.
// Transfers keep their connections open for the next ones (up to one per worker), and a
// worker reuses its easy handle for loads without credentials.
//
// Everything a load changes lives in its own job (body buffer, counters, promise,
// time-out), so a late record of an abandoned load never touches a newer one.
// Also the shared cookie file, and the class-wide disk cache of selected downloads
// (kept in HTTPDiskCache).
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>
#include "kit/app/HTTPRequest.h"
#include "platform/HTTPDiskCache.h"

class HTTPPromise;
class StringMap;

class NativeHTTPRequest : public Object {
public:
    // A Content-Length is trusted up to this for pre-allocation (address space only: pages
    // are committed as bytes arrive); beyond it the buffer grows geometrically as bytes
    // really arrive.
    static constexpr size_t MAX_PREALLOCATION = size_t(1) << 30;
    static const String COOKIE_FILE;  // "./assets/tempCookie.txt"
    static inline const String& CACHE_SUFFIX = HTTPDiskCache::SUFFIX;  // ".TrvCache"

    enum class Mode : uint8_t { Binary, Text, Stream };

    // ---- Records that travel between the main thread and the workers ----
    struct LoadJob {
        int timeout = 0;        // ms; 0 or less: none
        bool binary = true;
        String uri;
        String cachePath;       // empty when the load is not cached
        Ref<NativeHTTPRequest> instance;
        Ref<HTTPPromise> promise;

        // The owner's request, copied when the load starts.
        Mode mode = Mode::Binary;
        String method;
        std::optional<std::vector<uint8_t>> data;
        std::vector<std::pair<String, String>> formData;
        std::vector<HTTPRequest::Header> headers;
        std::optional<String> contentType;
        bool followRedirects = true;
        bool enableResponseHeaders = false;
        bool withCredentials = false;
        std::optional<String> userAgent;
        std::shared_ptr<HTTPBodySink> sink;  // binary loads: the body goes here

        // Transfer state, owned by the worker until the last record is sent.
        std::vector<uint8_t> bytes;
        int64_t expectedLength = -1;  // the last sane Content-Length, or -1
        size_t readPosition = 0;
        std::vector<uint8_t> body;    // the request body actually sent
        std::vector<HTTPRequest::Header> responseHeaders;
        int responseStatus = 0;
        void* curl = nullptr;
        int64_t startedAtMs = 0;
        int64_t lastMoveMs = 0;   // when the transfer count last changed
        int64_t lastCount = 0;
        bool timedOut = false;
        bool sinkRefused = false;  // the sink stopped the transfer
        std::weak_ptr<LoadJob> self;  // for posting records from the callbacks

        // Shared between the worker and the main thread.
        std::atomic<int64_t> bytesLoaded{0};
        std::atomic<int64_t> bytesTotal{0};
        std::atomic<bool> timeoutArmed{true};
        std::atomic<bool> aborted{false};
        std::atomic<bool> progressPending{false};
        std::mutex streamLock;
        std::vector<uint8_t> streamPending;  // streamed bytes not yet handed over
        int64_t streamDelivered = 0;         // main thread
    };
    // The job rides along with each record so that the main thread settles that job's
    // promise and nothing else.
    struct LoadProgress {
        int64_t bytesLoaded;
        Ref<HTTPPromise> promise;
        int64_t bytesTotal;
        Ref<NativeHTTPRequest> instance;
        std::shared_ptr<LoadJob> job;
    };
    struct LoadResult {
        Ref<HTTPPromise> promise;
        std::vector<uint8_t> result;
        Ref<NativeHTTPRequest> instance;
        std::shared_ptr<LoadJob> job;
    };
    struct LoadFailure {
        Ref<HTTPPromise> promise;
        Ref<NativeHTTPRequest> instance;
        String error;
        int code = 0;  // libcurl's error code, 0 for other failures
        std::shared_ptr<LoadJob> job;
    };

    NativeHTTPRequest() = default;

    // The owner; it lives as long as this object (the owner holds it).
    void init(HTTPRequest* parent) { _parent = parent; }

    Ref<HTTPFuture> loadData(const String& uri, bool binary = true);
    Ref<HTTPFuture> loadText(const String& uri);
    Ref<HTTPFuture> loadStream(const String& uri);
    // Stops the time-out of the running load; the transfer goes on and settles.
    void cancel();
    // Stops the running transfer at its next callback; its records are dropped.
    void abort();
    bool get_canceled() const { return _canceled; }

    // ---- Disk cache, class-wide (see HTTPDiskCache) ----
    using CacheFilters = HTTPDiskCache::Filters;
    static void setCachePath(const std::optional<String>& folder) { HTTPDiskCache::setCachePath(folder); }
    static const std::optional<String>& getCachePathSetting() { return HTTPDiskCache::getCachePathSetting(); }
    static void setCacheFilters(const std::optional<CacheFilters>& filters) { HTTPDiskCache::setCacheFilters(filters); }
    static void addCacheFilter(const std::optional<String>& prefix, const std::vector<String>& suffixes) {
        HTTPDiskCache::addCacheFilter(prefix, suffixes);
    }
    static bool shouldCache(const String& url) { return HTTPDiskCache::shouldCache(url); }
    static String getCachePath(const String& url) { return HTTPDiskCache::getCachePath(url); }
    static bool hasCached(const String& path, const std::optional<String>& url = std::nullopt) {
        return HTTPDiskCache::hasCached(path, url);
    }
    static void saveUriToCache(const String& path, const std::vector<uint8_t>& bytes) {
        HTTPDiskCache::saveUriToCache(path, bytes);
    }
    static std::vector<uint8_t> encodeCache(const std::vector<uint8_t>& bytes) { return HTTPDiskCache::encodeCache(bytes); }
    static std::vector<uint8_t> decodeCache(const std::vector<uint8_t>& bytes) { return HTTPDiskCache::decodeCache(bytes); }

    // ---- Helpers, public for tests ----
    // Percent-encodes spaces, controls and non-ASCII bytes; "/" and valid %XX stay.
    static String encodeUrlPath(const String& uri);
    // Letters, digits and ! ' ( ) * - . _ stay; every other byte becomes %XX.
    static String urlEncode(const String& text);

    // The request's header lines: "Expect: " first, the others in order, the content type
    // (a "Content-Type" header, else the given one, else one the body implies) last.
    static std::vector<String> headerLines(const std::vector<HTTPRequest::Header>& headers,
                                           const std::optional<String>& contentType, bool hasData, bool formBody);

    // ---- Worker-pool handlers ----
    static void threadPool_doWork(const std::shared_ptr<LoadJob>& job);      // worker
    static void threadPool_onRun(const std::shared_ptr<LoadJob>& job);       // main
    static void threadPool_onProgress(const LoadProgress& p);                // main
    static void threadPool_onComplete(LoadResult& r);                        // main
    static void threadPool_onError(const LoadFailure& f);                    // main

private:
    Ref<HTTPFuture> startLoad(const String& uri, Mode mode);
    static void doWork_loadURL(const std::shared_ptr<LoadJob>& job);
    static void doWork_loadFile(const std::shared_ptr<LoadJob>& job);
    // ---- Transfer steps (worker) ----
    static bool growBuffer(LoadJob& job, size_t length);  // false: out of memory
    static size_t curl_onWrite(char* data, size_t size, size_t count, void* job);
    static size_t curl_onHeader(char* data, size_t size, size_t count, void* job);
    static size_t curl_onRead(char* data, size_t size, size_t count, void* job);
    static int curl_onProgress(void* job, int64_t dlTotal, int64_t dlNow, int64_t ulTotal, int64_t ulNow);
    static void sendProgress(const std::shared_ptr<LoadJob>& job);
    static void sendResult(const std::shared_ptr<LoadJob>& job, std::vector<uint8_t> result);
    static void sendFailure(const std::shared_ptr<LoadJob>& job, const String& error, int code = 0);
    void settled(const LoadJob* job);

    HTTPRequest* _parent = nullptr;
    bool _canceled = false;
    std::shared_ptr<LoadJob> _current;  // the last load started; main thread only
};
