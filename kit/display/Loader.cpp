#include "kit/display/Loader.h"
#include <fstream>
#include <iterator>
#include "kit/app/WorkerPool.h"
#include "kit/display/Bitmap.h"
#include "kit/display/ByteArray.h"
#include "kit/display/IOErrorEvent.h"
#include "kit/display/ImageDecoder.h"
#include "kit/display/LoaderContext.h"
#include "kit/display/MainThreadQueue.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"

namespace {

// Image files above this size are refused before reading (the pixel caps come later).
constexpr int64_t kMaxFileBytes = 256ll << 20;

String stripFileUrl(const String& p) { return p.rfind("file://", 0) == 0 ? p.substr(7) : p; }

bool readFile(const String& path, std::vector<uint8_t>& out, String& error) {
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    if (!f) {
        error = "cannot open " + path;
        return false;
    }
    std::streamoff size = f.tellg();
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
    if (_info) _info->_loader = nullptr;
}

void Loader::unload() {
    ++_generation;
    if (_content) removeChild(_content.get());
    _content = nullptr;
}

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
            if (!l || l->_generation != gen) return;
            l->_info->bytesLoaded = l->_info->bytesTotal = uint32_t(total);
            if (!bmp) {
                l->_info->dispatchEvent(make<IOErrorEvent>(IOErrorEvent::IO_ERROR, false, false,
                                                           "Error #2124: Loaded file is an unknown type. " + error, 2124));
                return;
            }
            Ref<Bitmap> b = make<Bitmap>(bmp.get());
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
    b.readOnly("contentLoaderInfo", &Loader::get_contentLoaderInfo);
    b.readOnly("content", &Loader::get_content);
    b.method("loadBytes", &Loader::loadBytes, {Dynamic()});
    b.method("unload", &Loader::unload);
    b.method("close", &Loader::close);
}
