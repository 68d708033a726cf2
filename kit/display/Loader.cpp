/*
 * Fetches image bytes, has them decoded on a worker and attaches the result on the main thread.
 * The load methods differ only in how they get bytes: files and byte arrays go straight to start,
 * while an HTTP transfer comes first for web addresses and calls start when it completes. Each
 * load, unload or close raises _generation, and callbacks compare the number they captured with
 * the current one, so a superseded result is dropped. Callbacks hold the loader weakly, so a
 * pending load does not keep it alive.
 */
#include "kit/display/Loader.h"
#include <cctype>
#include <fstream>
#include <iterator>
#include "kit/app/HTTPFuture.h"
#include "kit/app/HTTPRequest.h"
#include "kit/app/WorkerPool.h"
#include "kit/display/Bitmap.h"
#include "kit/utils/ByteArray.h"
#include "kit/events/IOErrorEvent.h"
#include "kit/display/ImageDecoder.h"
#include "kit/system/LoaderContext.h"
#include "kit/utils/MainThreadQueue.h"
#include "kit/net/URLRequest.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"

namespace {

// Image files above this size are refused before reading (the pixel caps come later).
constexpr int64_t kMaxFileBytes = 256ll << 20;

String stripFileUrl(const String& p) { return p.rfind("file://", 0) == 0 ? p.substr(7) : p; }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%XX" escapes become their bytes; a broken escape stays as written.
String percentDecode(const String& s) {
    String out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        int hi = -1, lo = -1;
        // Both digits must exist inside the string, so a "%4" at the very end is copied as it
        // stands.
        if (s[i] == '%' && i + 2 < s.size()) {
            hi = hexValue(s[i + 1]);
            lo = hexValue(s[i + 2]);
        }
        if (hi >= 0 && lo >= 0) {
            // For "%41", hi is 4 and lo is 1, giving 65, the letter A. The loop's own increment
            // then steps past the third character.
            out.push_back(char(hi * 16 + lo));
            i += 2;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

// Only s is lowered, so prefix must be given in lower case.
bool startsWithNoCase(const String& s, const char* prefix) {
    size_t n = std::char_traits<char>::length(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// A "file:" URL or a plain path, as a file-system path.
String localPath(const String& url) {
    String p = url;
    if (startsWithNoCase(p, "file://")) p = p.substr(7);
    else if (startsWithNoCase(p, "file:")) p = p.substr(5);
    return percentDecode(p);
}

bool readFile(const String& path, std::vector<uint8_t>& out, String& error) {
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    if (!f) {
        error = "cannot open " + path;
        return false;
    }
    // The stream was opened at its end, so the position is the file's size.
    std::streamoff size = f.tellg();
    // The limit is 268,435,456 bytes, and a file of exactly that size is accepted. A negative size
    // means the position could not be read.
    if (size < 0 || size > kMaxFileBytes) {
        error = "file too large: " + path;
        return false;
    }
    out.resize(size_t(size));
    f.seekg(0);
    if (!f.read(reinterpret_cast<char*>(out.data()), size)) {
        error = "cannot read " + path;
        return false;
    }
    return true;
}

}  // namespace

Loader::Loader() : _info(make<LoaderInfo>()) { _info->_loader = this; }

Loader::~Loader() {
    // Others may hold the LoaderInfo longer than the loader lives, so its back pointer is cleared.
    if (_info) _info->_loader = nullptr;
}

void Loader::unload() {
    ++_generation;
    if (_content) removeChild(_content.get());
    _content = nullptr;
}

// Common path of all loads once a source of bytes is known. read runs on a worker thread, so it
// must carry its own data and not touch the loader; text left in its error argument skips
// decoding.
void Loader::start(std::function<std::vector<uint8_t>(String&)> read) {
    if (_content) {
        removeChild(_content.get());
        _content = nullptr;
    }
    uint64_t gen = ++_generation;
    WeakRef<Loader> self(this);
    WorkerPool::run([self, gen, read = std::move(read)]() {
        String error;
        std::vector<uint8_t> bytes = read(error);
        Ref<BitmapData> bmp;
        if (error.empty()) bmp = ImageDecoder::decode(bytes.data(), bytes.size(), error);
        size_t total = bytes.size();
        MainThreadQueue::post([self, gen, bmp, error, total]() {
            Ref<Loader> l = self.lock();
            // Checked on the main thread, where the generation is also changed, so no newer load
            // can slip in between this test and the lines that attach the bitmap.
            if (!l || l->_generation != gen) return;
            l->_info->bytesLoaded = l->_info->bytesTotal = uint32_t(total);
            // A failed read arrives here as well, with bmp still null, and its reason is appended
            // to the fixed text.
            if (!bmp) {
                l->_info->dispatchEvent(make<IOErrorEvent>(IOErrorEvent::IO_ERROR, false, false,
                                                           "Error #2124: Loaded file is an unknown type. " + error, 2124));
                return;
            }
            Ref<Bitmap> b = make<Bitmap>(bmp.get());
            // Content, size and type are set before the two events, so that listeners can read
            // them.
            l->_content = b;
            l->addChild(b.get());
            l->_info->width = bmp->get_width();
            l->_info->height = bmp->get_height();
            l->_info->contentType = "image";
            l->_info->dispatchEvent(make<Event>(Event::INIT));
            l->_info->dispatchEvent(make<Event>(Event::COMPLETE));
        });
    });
}

void Loader::loadBytes(ByteArray* bytes, LoaderContext*) {
    if (!bytes) throwFault(Fault::NullObjectReference);
    // The worker must not share the caller's array, which may change while decoding runs.
    std::vector<uint8_t> copy = bytes->bytes();
    _info->url = "";
    start([copy = std::move(copy)](String&) { return copy; });
}

void Loader::loadFile(const String& path, LoaderContext*) {
    String p = stripFileUrl(path);
    _info->url = path;
    start([p](String& error) {
        std::vector<uint8_t> out;
        readFile(p, out, error);
        return out;
    });
}

void Loader::load(URLRequest* request, LoaderContext*) {
    if (!request) throwFault(Fault::NullObjectReference);
    const String& url = request->url;
    _info->url = url;
    if (!startsWithNoCase(url, "http://") && !startsWithNoCase(url, "https://")) {
        String p = localPath(url);
        start([p](String& error) {
            std::vector<uint8_t> out;
            readFile(p, out, error);
            return out;
        });
        return;
    }
    // Old content goes at once, before the transfer begins, not when the new image arrives.
    if (_content) {
        removeChild(_content.get());
        _content = nullptr;
    }
    uint64_t gen = ++_generation;
    String uri;
    Ref<HTTPRequest> http = request->toHTTPRequest(uri);
    Ref<HTTPFuture> f = http->loadData(uri, true);
    WeakRef<Loader> self(this);
    f->onComplete([self, gen](const Dynamic& value) {
        Ref<Loader> l = self.lock();
        if (!l || l->_generation != gen) return;
        auto* bytes = value.as<ByteArray>();
        if (!bytes) {
            l->failLoad(gen, "no data");
            return;
        }
        std::vector<uint8_t> copy = bytes->bytes();
        // start takes a new generation, so from here on this transfer's own number is out of date
        // and a later error from it is ignored.
        l->start([copy = std::move(copy)](String&) { return copy; });
    });
    f->onError([self, gen](const String& error, int) {
        if (Ref<Loader> l = self.lock()) l->failLoad(gen, error);
    });
}

// Reports a transfer that failed or brought no bytes, unless another load, unload or close has
// happened since.
void Loader::failLoad(uint64_t generation, const String& error) {
    if (_generation != generation) return;
    _info->dispatchEvent(make<IOErrorEvent>(IOErrorEvent::IO_ERROR, false, false, "Error #2035: URL Not Found. " + error, 2035));
}

// Belongs to no loader and has no generation, so a call cannot be cancelled. The posted task holds
// a reference to the bitmap until done returns; done must keep its own to use it longer.
void Loader::loadBitmapData(const String& path, std::function<void(BitmapData*)> done) {
    String p = stripFileUrl(path);
    WorkerPool::run([p, done = std::move(done)]() {
        String error;
        std::vector<uint8_t> bytes;
        Ref<BitmapData> bmp;
        if (readFile(p, bytes, error)) bmp = ImageDecoder::decode(bytes.data(), bytes.size(), error);
        if (!bmp) return;
        MainThreadQueue::post([bmp, done]() {
            if (done) done(bmp.get());
        });
    });
}

RT_REGISTER_CLASS(Loader, "kit.display.Loader", DisplayObjectContainer) {
    RT_PROP_ONLY_READONLY(contentLoaderInfo);
    RT_PROP_ONLY_READONLY(content);
    RT_METHOD(loadBytes, {Dynamic()});
    RT_METHOD(load, {Dynamic()});
    RT_METHOD(unload);
    RT_METHOD(close);
}
