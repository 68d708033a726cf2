#pragma once
// What a Loader reports about its load: "complete" with the content, or "ioError".
#include "kit/events/EventDispatcher.h"

class DisplayObject;
class Loader;

class LoaderInfo : public EventDispatcher {
    RT_CLASS(LoaderInfo)
public:
    LoaderInfo() = default;
    Loader* get_loader() const { return _loader; }
    // The loaded display object (a Bitmap for images), null until complete.
    DisplayObject* get_content() const;
    String url;
    String contentType;
    int width = 0, height = 0;
    uint32_t bytesLoaded = 0, bytesTotal = 0;

private:
    friend class Loader;
    Loader* _loader = nullptr;  // the owner
};
