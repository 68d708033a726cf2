#pragma once
// Loads an image (PNG or JPEG) from bytes or a file path and shows it as its one child,
// a Bitmap. Decoding runs on the worker pool; "complete" or "ioError" arrives on
// contentLoaderInfo on the main thread, never inside the call that started the load.
// Bytes are only ever decoded as an image, never run.
#include <functional>
#include "kit/display/DisplayObjectContainer.h"
#include "kit/display/LoaderInfo.h"

class ByteArray;
class BitmapData;
class LoaderContext;
class URLRequest;

class Loader : public DisplayObjectContainer {
    RT_CLASS(Loader)
public:
    Loader();
    ~Loader() override;
    LoaderInfo* get_contentLoaderInfo() const { return _info.get(); }
    DisplayObject* get_content() const { return _content.get(); }

    // The bytes are copied at the call.
    void loadBytes(ByteArray* bytes, LoaderContext* context = nullptr);
    // A local file path (a "file://" prefix is accepted).
    void loadFile(const String& path, LoaderContext* context = nullptr);
    // An http(s) URL through the kit's HTTP transfers; anything else is a local path or a
    // "file:" URL, percent-decoded. Either way the bytes are decoded only as an image.
    void load(URLRequest* request, LoaderContext* context = nullptr);
    // Drops the content; a load in flight is forgotten (its result is thrown away).
    void unload();
    void close() { ++_generation; }

    // Decodes an image file on the worker pool and hands the bitmap to done on the main
    // thread, once; a failure calls nothing.
    static void loadBitmapData(const String& path, std::function<void(BitmapData*)> done);

private:
    void start(std::function<std::vector<uint8_t>(String&)> read);
    void failLoad(uint64_t generation, const String& error);
    Ref<LoaderInfo> _info;
    Ref<DisplayObject> _content;
    uint64_t _generation = 0;
};
