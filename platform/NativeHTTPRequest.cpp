#include "platform/NativeHTTPRequest.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>

#include "kit/app/HTTPPromise.h"
#include "kit/app/TransferEngine.h"
#include "kit/utils/ByteArray.h"
#include "kit/text/CodePoints.h"
#include "runtime/Exception.h"
#include "runtime/FileSystem.h"
#include "runtime/Trace.h"

const String NativeHTTPRequest::COOKIE_FILE = "./assets/tempCookie.txt";

namespace {

using Job = NativeHTTPRequest::LoadJob;
using JobPtr = std::shared_ptr<Job>;

int64_t steadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// ---- Process-wide libcurl state: global init and the shared cookie store ----

// Two stores shared by all transfers: one with the cookie list, for transfers with
// credentials, and one without, so that a transfer without credentials never sends a
// cookie. Both keep connections, names and TLS sessions for the next transfer.
struct Share {
    CURLSH* handle = nullptr;
    std::mutex locks[CURL_LOCK_DATA_LAST];
};
Share g_plain, g_cookies;

void shareLock(CURL*, curl_lock_data data, curl_lock_access, void* share) {
    static_cast<Share*>(share)->locks[data].lock();
}
void shareUnlock(CURL*, curl_lock_data data, void* share) { static_cast<Share*>(share)->locks[data].unlock(); }

void initShare(Share& s, bool cookies) {
    s.handle = curl_share_init();
    curl_share_setopt(s.handle, CURLSHOPT_LOCKFUNC, shareLock);
    curl_share_setopt(s.handle, CURLSHOPT_UNLOCKFUNC, shareUnlock);
    curl_share_setopt(s.handle, CURLSHOPT_USERDATA, &s);
    curl_share_setopt(s.handle, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    curl_share_setopt(s.handle, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(s.handle, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    if (cookies) curl_share_setopt(s.handle, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
}

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        curl_global_init(CURL_GLOBAL_ALL);
        initShare(g_plain, false);
        initShare(g_cookies, true);
    });
}

// The cookie file is created before libcurl writes it, so that it is readable by its
// owner only (libcurl keeps the mode of an existing file when it rewrites it).
void prepareCookieFile() {
    int fd = ::open(NativeHTTPRequest::COOKIE_FILE.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
}

constexpr long kReceiveBuffer = 256 * 1024;

// The easy handle of this worker thread, reset for each plain load: it keeps its receive
// buffer and its internal multi handle (with a wake-up socket pair) instead of building
// them anew for every load. Connections live in the share either way.
CURL* workerHandle() {
    struct Handle {
        CURL* curl = nullptr;
        ~Handle() {
            if (curl) curl_easy_cleanup(curl);
        }
    };
    thread_local Handle h;
    if (h.curl)
        curl_easy_reset(h.curl);
    else
        h.curl = curl_easy_init();
    return h.curl;
}

bool isSuccessStatus(int status) { return status == 0 || (status >= 200 && status < 400); }

String bytesToText(const std::vector<uint8_t>& b) {
    size_t skip = (b.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) ? 3 : 0;
    return CodePoints::wellFormed(reinterpret_cast<const char*>(b.data()) + skip, b.size() - skip);
}

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

const char kHexDigits[] = "0123456789ABCDEF";

// Makes room for `capacity` body bytes without touching it; false when it cannot be had.
// Large bodies are filled page by page as they arrive, and each first touch of a 4 KiB page
// is a page fault, which dominates a big download. Their room is asked for as whole huge
// pages (malloc's mapping then starts on a huge-page boundary) and marked for huge pages
// before anything is copied into it.
bool reserveBody(std::vector<uint8_t>& b, size_t capacity) {
    constexpr size_t kHuge = size_t(2) << 20, kPage = 4096;
    if (capacity <= b.capacity()) return true;
    // malloc's own header shares the mapping: leave it a page.
    if (capacity >= 2 * kHuge) capacity = ((capacity + kPage + kHuge - 1) & ~(kHuge - 1)) - kPage;
    std::vector<uint8_t> room;
    try {
        room.reserve(capacity);
    } catch (const std::exception&) {
        return false;
    }
    if (room.capacity() >= 2 * kHuge) {
        uintptr_t start = reinterpret_cast<uintptr_t>(room.data()) & ~uintptr_t(kPage - 1);
        uintptr_t end = (reinterpret_cast<uintptr_t>(room.data()) + room.capacity() + kPage - 1) & ~uintptr_t(kPage - 1);
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    }
    room.insert(room.end(), b.begin(), b.end());
    b.swap(room);
    return true;
}

}  // namespace

// ---- Transfer steps (worker thread) ----

// Grows the capacity for `length` bytes: geometrically, but never past a sane announced
// length that covers the need, so that a download of known size is placed without copies.
bool NativeHTTPRequest::growBuffer(LoadJob& job, size_t length) {
    auto& b = job.bytes;
    if (length <= b.capacity()) return true;
    size_t cap = std::max({length, b.capacity() * 2, size_t(16) << 10});
    if (job.expectedLength > 0 && length <= size_t(job.expectedLength)) cap = std::min(cap, size_t(job.expectedLength));
    return reserveBody(b, cap) || reserveBody(b, length);
}

size_t NativeHTTPRequest::curl_onWrite(char* data, size_t size, size_t count, void* userdata) {
    Job& job = *static_cast<Job*>(userdata);
    const uint8_t* ptr = reinterpret_cast<const uint8_t*>(data);  // same element type: a plain memcpy
    size_t n = size * count;
    if (job.aborted.load(std::memory_order_relaxed)) return 0;
    if (job.sink) {
        long status = 0;
        curl_easy_getinfo(static_cast<CURL*>(job.curl), CURLINFO_RESPONSE_CODE, &status);
        // The body goes to the sink as it comes; an error page is kept as the failure text.
        if (isSuccessStatus(int(status))) {
            if (job.sink->write(ptr, n)) return n;
            job.sinkRefused = true;
            return 0;
        }
    }
    if (job.mode == Mode::Stream) {
        long status = 0;
        curl_easy_getinfo(static_cast<CURL*>(job.curl), CURLINFO_RESPONSE_CODE, &status);
        // An error page is kept as the failure text, not streamed as content.
        if (isSuccessStatus(int(status))) {
            {
                std::lock_guard<std::mutex> g(job.streamLock);
                job.streamPending.insert(job.streamPending.end(), ptr, ptr + n);
            }
            if (auto self = job.self.lock()) sendProgress(self);
            return n;
        }
    }
    // Out of memory: libcurl ends the transfer with a write error.
    if (!growBuffer(job, job.bytes.size() + n)) return 0;
    job.bytes.insert(job.bytes.end(), ptr, ptr + n);
    return n;
}

size_t NativeHTTPRequest::curl_onHeader(char* buffer, size_t size, size_t count, void* userdata) {
    Job& job = *static_cast<Job*>(userdata);
    size_t n = size * count;
    std::string_view line(buffer, n);
    // Each response of a redirect chain announces its own length.
    if (line.substr(0, 5) == "HTTP/") job.expectedLength = -1;
    size_t sep = line.find(": ");
    if (sep == std::string_view::npos || line.find(": ", sep + 2) != std::string_view::npos) return n;
    std::string_view name = line.substr(0, sep), value = line.substr(sep + 2);
    if (job.enableResponseHeaders) job.responseHeaders.push_back({String(name), String(value)});
    if (name.size() == 14 && strncasecmp(name.data(), "Content-Length", 14) == 0) {
        // 64-bit; a negative or unparsable value is ignored, a huge one only bounds growth.
        String v(value);
        errno = 0;
        char* end = nullptr;
        long long len = std::strtoll(v.c_str(), &end, 10);
        if (end != v.c_str() && errno == 0 && len >= 0) {
            job.expectedLength = len;
            // The whole announced body at once, so that it never moves; a claim past the
            // bound gets the bound and grows beyond it only as bytes really arrive. A HEAD
            // reply announces a body that never comes, and a stream keeps no body.
            size_t pre = size_t(std::min<long long>(len, (long long)MAX_PREALLOCATION));
            if (pre > job.bytes.capacity() && job.mode != Mode::Stream && !job.sink && job.method != "HEAD")
                reserveBody(job.bytes, pre);
        }
    }
    return n;
}

size_t NativeHTTPRequest::curl_onRead(char* buffer, size_t size, size_t count, void* userdata) {
    Job& job = *static_cast<Job*>(userdata);
    if (job.aborted.load(std::memory_order_relaxed)) return CURL_READFUNC_ABORT;
    size_t max = size * count;
    size_t left = job.body.size() - std::min(job.readPosition, job.body.size());
    size_t n = std::min(max, left);
    if (n) std::memcpy(buffer, job.body.data() + job.readPosition, n);
    job.readPosition += n;
    return n;
}

int NativeHTTPRequest::curl_onProgress(void* userdata, int64_t dlTotal, int64_t dlNow, int64_t ulTotal,
                                       int64_t ulNow) {
    Job& job = *static_cast<Job*>(userdata);
    if (job.aborted.load(std::memory_order_relaxed)) return 1;
    int64_t loaded = std::max(dlNow, ulNow), total = std::max(dlTotal, ulTotal);
    bool grew = false;
    if (loaded > job.bytesLoaded.load()) { job.bytesLoaded.store(loaded); grew = true; }
    if (total > job.bytesTotal.load()) { job.bytesTotal.store(total); grew = true; }
    int64_t now = steadyMs();
    if (loaded != job.lastCount) {
        job.lastCount = loaded;
        job.lastMoveMs = now;
    }
    if (grew && job.mode != Mode::Stream)
        if (auto self = job.self.lock()) sendProgress(self);
    // No byte within the time-out, or none for the time-out since the last one: give up.
    // (libcurl's low-speed limit is the backstop; its average reacts seconds later.)
    if (job.timeout > 0 && job.timeoutArmed.load() && now - job.lastMoveMs >= job.timeout) {
        job.timedOut = true;
        return 1;
    }
    return 0;
}

// ---- URL texts ----

String NativeHTTPRequest::encodeUrlPath(const String& uri) {
    String out;
    out.reserve(uri.size());
    for (size_t i = 0; i < uri.size(); ++i) {
        unsigned char c = uint8_t(uri[i]);
        bool keep = c > 0x20 && c < 0x7F && c != '"' && c != '<' && c != '>' && c != '\\' && c != '^' &&
                    c != '`' && c != '{' && c != '|' && c != '}';
        if (c == '%') keep = i + 2 < uri.size() && isHex(uri[i + 1]) && isHex(uri[i + 2]);
        if (keep) {
            out += char(c);
        } else {
            out += '%';
            out += kHexDigits[c >> 4];
            out += kHexDigits[c & 15];
        }
    }
    return out;
}

String NativeHTTPRequest::urlEncode(const String& text) {
    String out;
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || (c && std::strchr("!'()*-._", c))) {
            out += char(c);
        } else {
            out += '%';
            out += kHexDigits[c >> 4];
            out += kHexDigits[c & 15];
        }
    }
    return out;
}

std::vector<String> NativeHTTPRequest::headerLines(const std::vector<HTTPRequest::Header>& headers,
                                                   const std::optional<String>& contentType, bool hasData,
                                                   bool formBody) {
    // "Expect: " first: no 100-continue round trip before a body.
    std::vector<String> lines{"Expect: "};
    std::optional<String> type;
    for (auto& h : headers) {
        if (h.name == "Content-Type") {
            type = h.value;
            continue;
        }
        lines.push_back(h.name + ": " + h.value);
    }
    if (!type) type = contentType;
    if (!type) {
        if (hasData)
            type = "application/octet-stream";
        else if (formBody)
            type = "application/x-www-form-urlencoded";
    }
    if (type) lines.push_back("Content-Type: " + *type);
    return lines;
}

// ---- Starting a load (main thread) ----

Ref<HTTPFuture> NativeHTTPRequest::loadData(const String& uri, bool binary) {
    return startLoad(uri, binary ? Mode::Binary : Mode::Text);
}
Ref<HTTPFuture> NativeHTTPRequest::loadText(const String& uri) { return startLoad(uri, Mode::Text); }
Ref<HTTPFuture> NativeHTTPRequest::loadStream(const String& uri) { return startLoad(uri, Mode::Stream); }

Ref<HTTPFuture> NativeHTTPRequest::startLoad(const String& uri, Mode mode) {
    auto job = std::make_shared<LoadJob>();
    job->self = job;
    job->promise = make<HTTPPromise>();
    job->mode = mode;
    job->binary = mode != Mode::Text;
    job->uri = uri;
    if (shouldCache(uri)) {
        job->cachePath = getCachePath(uri);
        if (hasCached(job->cachePath)) job->uri = job->cachePath;
    }
    initCurlOnce();
    if (HTTPRequest* p = _parent) {
        job->timeout = p->timeout;
        job->method = p->method;
        job->data = p->data;
        job->formData = p->formData;
        job->headers = p->headers;
        job->contentType = p->contentType;
        job->followRedirects = p->followRedirects;
        job->enableResponseHeaders = p->enableResponseHeaders;
        job->withCredentials = p->withCredentials;
        job->userAgent = p->userAgent;
        if (mode == Mode::Binary) job->sink = p->bodySink;
    } else {
        job->method = "GET";
        job->timeout = HTTPRequest::defaultTimeout;
    }
    job->instance = Ref<NativeHTTPRequest>(this);
    _canceled = false;
    _current = job;
    Ref<HTTPFuture> f = job->promise->future();
    TransferEngine::shared().queue([job] { threadPool_doWork(job); });
    return f;
}

void NativeHTTPRequest::cancel() {
    _canceled = true;
    if (_current) _current->timeoutArmed.store(false);
}

void NativeHTTPRequest::abort() {
    if (!_current) return;
    _current->aborted.store(true);
    _current.reset();
}

// ---- Jobs (worker thread) ----

void NativeHTTPRequest::threadPool_doWork(const std::shared_ptr<LoadJob>& job) {
    job->startedAtMs = job->lastMoveMs = steadyMs();
    TransferEngine::postToMain([job] { threadPool_onRun(job); });
    if (job->aborted.load()) {
        sendFailure(job, curl_easy_strerror(CURLE_ABORTED_BY_CALLBACK), CURLE_ABORTED_BY_CALLBACK);
        return;
    }
    const String& u = job->uri;
    if (u.find("http://") == String::npos && u.find("https://") == String::npos)
        doWork_loadFile(job);
    else
        doWork_loadURL(job);
}

void NativeHTTPRequest::doWork_loadFile(const std::shared_ptr<LoadJob>& job) {
    String path = job->uri.substr(0, job->uri.find('?'));
    std::vector<uint8_t> bytes;
    try {
        if (!path.empty() && FileSystem::exists(path) && !FileSystem::isDirectory(path)) bytes = FileSystem::readBytes(path);
    } catch (const std::exception&) {
        bytes.clear();
    }
    if (bytes.empty()) {
        sendFailure(job, "Cannot load file: " + path);
        return;
    }
    // Only what was read from a cache file is inflated.
    if (!job->cachePath.empty() && job->uri == job->cachePath) {
        try {
            bytes = decodeCache(bytes);
        } catch (const std::exception&) {
            // A damaged copy must not block its URL for ever: drop it, the next load downloads.
            ::unlink(job->cachePath.c_str());
            sendFailure(job, "Cannot decode cache file: " + job->cachePath);
            return;
        }
    }
    sendResult(job, std::move(bytes));
}

void NativeHTTPRequest::doWork_loadURL(const std::shared_ptr<LoadJob>& job) {
    if (job->uri.empty()) {
        sendFailure(job, "The URI must not be null");
        return;
    }
    LoadJob& j = *job;
    // A credentialed load gets a handle of its own, whose cleanup writes the cookie file.
    CURL* curl = j.withCredentials ? curl_easy_init() : workerHandle();
    if (!curl) {
        sendFailure(job, curl_easy_strerror(CURLE_OUT_OF_MEMORY), CURLE_OUT_OF_MEMORY);
        return;
    }
    j.curl = curl;

    // Body: the owner's data, or the form encoded as a query.
    String uri = encodeUrlPath(j.uri);
    String query;
    if (!j.data) {
        for (auto& [name, value] : j.formData) {
            if (!query.empty()) query += '&';
            query += urlEncode(name) + "=" + urlEncode(value);
        }
    }
    bool formQuery = !query.empty();
    if (j.data) {
        j.body = *j.data;
    } else if (formQuery && j.method == "GET") {
        uri += (uri.find('?') != String::npos ? "&" : "?") + query;
    } else if (formQuery) {
        j.body.assign(query.begin(), query.end());
    }

    curl_easy_setopt(curl, CURLOPT_URL, uri.c_str());
    if (j.method == "GET") {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else if (j.method == "HEAD") {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else if (j.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, &NativeHTTPRequest::curl_onRead);
        curl_easy_setopt(curl, CURLOPT_READDATA, &j);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(j.body.size()));
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(j.body.size()));
    } else if (j.method == "PUT") {
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, &NativeHTTPRequest::curl_onRead);
        curl_easy_setopt(curl, CURLOPT_READDATA, &j);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(j.body.size()));
    } else {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, j.method.c_str());
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, &NativeHTTPRequest::curl_onRead);
        curl_easy_setopt(curl, CURLOPT_READDATA, &j);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(j.body.size()));
    }
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, j.followRedirects ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_AUTOREFERER, 1L);
    // Only web transfers, also after a redirect: never file://, ftp:// and the like.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");

    struct curl_slist* headers = nullptr;
    for (const String& line : headerLines(j.headers, j.contentType, j.data.has_value(), formQuery && j.method != "GET"))
        headers = curl_slist_append(headers, line.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &NativeHTTPRequest::curl_onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &j);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &NativeHTTPRequest::curl_onWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &j);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &NativeHTTPRequest::curl_onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &j);
    if (j.withCredentials) {
        prepareCookieFile();
        curl_easy_setopt(curl, CURLOPT_COOKIEJAR, COOKIE_FILE.c_str());
        curl_easy_setopt(curl, CURLOPT_COOKIEFILE, COOKIE_FILE.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_SHARE, j.withCredentials ? g_cookies.handle : g_plain.handle);
    // The shared cache must keep a connection for every worker: at libcurl's default of 5,
    // the sixth transfer to end closes one, and nearly every load connects anew.
    curl_easy_setopt(curl, CURLOPT_MAXCONNECTS, long(TransferEngine::MAX_THREADS));
    // libcurl's 16 KiB default costs a callback and a progress check per 16 KiB.
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, kReceiveBuffer);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, j.userAgent ? j.userAgent->c_str() : "libcurl-agent/1.0");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, j.mode == Mode::Text ? 1L : 0L);
    if (j.timeout > 0) {
        // Connecting, and any stretch without a byte, may take at most the time-out; a
        // slow download that keeps moving is left alone.
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(j.timeout));
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(std::max(1, (j.timeout + 999) / 1000)));
    }
    if (j.enableResponseHeaders) j.responseHeaders.clear();

    CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    j.responseStatus = int(status);
    if (j.withCredentials) {
        curl_easy_setopt(curl, CURLOPT_COOKIELIST, "FLUSH");
        curl_easy_cleanup(curl);
    }
    curl_slist_free_all(headers);
    j.curl = nullptr;

    if (j.timedOut || rc == CURLE_OPERATION_TIMEDOUT) {
        sendFailure(job, curl_easy_strerror(CURLE_OPERATION_TIMEDOUT), CURLE_OPERATION_TIMEDOUT);
    } else if (j.sinkRefused) {
        sendFailure(job, j.sink->error());
    } else if (rc != CURLE_OK) {
        sendFailure(job, curl_easy_strerror(rc), int(rc));
    } else if (isSuccessStatus(j.responseStatus)) {
        std::vector<uint8_t> result = std::move(j.bytes);
        if (!j.cachePath.empty() && !result.empty()) {
            try {
                saveUriToCache(j.cachePath, result);
            } catch (const std::exception& e) {
                trace("platform/NativeHTTPRequest.cpp", __LINE__, String("[Error]cache write failed: ") + e.what());
            }
        }
        sendResult(job, std::move(result));
    } else {
        sendFailure(job, bytesToText(j.bytes));
    }
}

// ---- Records to the main thread ----

void NativeHTTPRequest::sendProgress(const std::shared_ptr<LoadJob>& job) {
    // One record in flight per job: the main thread reads the newest counters when it runs.
    if (job->progressPending.exchange(true)) return;
    TransferEngine::postToMain([job] {
        job->progressPending.store(false);
        threadPool_onProgress({job->bytesLoaded.load(), job->promise, job->bytesTotal.load(), job->instance, job});
    });
}

void NativeHTTPRequest::sendResult(const std::shared_ptr<LoadJob>& job, std::vector<uint8_t> result) {
    if (job->sink) {
        // A file load arrives whole; a transfer has handed its body over already.
        bool ok = result.empty() || job->sink->write(result.data(), result.size());
        if (!ok || !job->sink->finish()) {
            sendFailure(job, job->sink->error());
            return;
        }
        result.clear();
    }
    auto r = std::make_shared<LoadResult>(LoadResult{job->promise, std::move(result), job->instance, job});
    job->bytes = {};
    TransferEngine::postToMain([r] { threadPool_onComplete(*r); });
}

void NativeHTTPRequest::sendFailure(const std::shared_ptr<LoadJob>& job, const String& error, int code) {
    if (job->sink) job->sink->abandon();
    auto f = std::make_shared<LoadFailure>(LoadFailure{job->promise, job->instance, error, code, job});
    job->bytes = {};
    TransferEngine::postToMain([f] { threadPool_onError(*f); });
}

// ---- Main-thread handlers ----

namespace {
// Hands streamed bytes that arrived so far to the promise, with a progress report.
void deliverStream(Job& job) {
    std::vector<uint8_t> chunk;
    {
        std::lock_guard<std::mutex> g(job.streamLock);
        chunk.swap(job.streamPending);
    }
    if (chunk.empty()) return;
    job.streamDelivered += int64_t(chunk.size());
    int64_t total = std::max(job.bytesTotal.load(), job.streamDelivered);
    job.promise->data(chunk);
    job.promise->progress(double(job.streamDelivered), double(total));
}
}  // namespace

void NativeHTTPRequest::threadPool_onRun(const std::shared_ptr<LoadJob>& job) {
    if (!job->aborted.load()) job->promise->started();
}

void NativeHTTPRequest::threadPool_onProgress(const LoadProgress& p) {
    if (p.job->aborted.load() || p.promise->isSettled()) return;
    if (p.job->mode == Mode::Stream) {
        deliverStream(*p.job);
        return;
    }
    p.promise->progress(double(p.bytesLoaded), double(p.bytesTotal));
}

void NativeHTTPRequest::threadPool_onComplete(LoadResult& r) {
    LoadJob& job = *r.job;
    if (job.aborted.load() || r.promise->isFailed()) {
        r.instance->settled(&job);
        return;
    }
    r.instance->settled(&job);
    switch (job.mode) {
        case Mode::Binary:
            r.promise->complete(Dynamic(make<ByteArray>(std::move(r.result))));
            break;
        case Mode::Text:
            r.promise->complete(Dynamic(bytesToText(r.result)));
            break;
        case Mode::Stream:
            // A file or cached copy arrives whole: hand it over as one piece.
            if (!r.result.empty()) {
                std::lock_guard<std::mutex> g(job.streamLock);
                job.streamPending.insert(job.streamPending.begin(), r.result.begin(), r.result.end());
            }
            deliverStream(job);
            r.promise->complete(Dynamic());
            break;
    }
}

void NativeHTTPRequest::threadPool_onError(const LoadFailure& f) {
    f.instance->settled(f.job.get());
    if (f.job->aborted.load()) return;
    f.promise->fail(f.error, f.code);
}

// Publishes what the owner reads of a finished transfer, when the job is still its newest.
void NativeHTTPRequest::settled(const LoadJob* job) {
    if (!_current || _current.get() != job) return;
    if (_parent) {
        _parent->responseStatus = job->responseStatus;
        if (job->enableResponseHeaders) _parent->responseHeaders = job->responseHeaders;
    }
    _current.reset();
}
