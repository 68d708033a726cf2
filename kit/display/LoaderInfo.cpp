#include "kit/display/LoaderInfo.h"
#include "kit/display/Loader.h"
#include "runtime/ClassBuilder.h"

DisplayObject* LoaderInfo::get_content() const { return _loader ? _loader->get_content() : nullptr; }

RT_REGISTER_CLASS(LoaderInfo, "kit.display.LoaderInfo", EventDispatcher) {
    b.readOnly("loader", &LoaderInfo::get_loader);
    b.readOnly("content", &LoaderInfo::get_content);
    b.field("url", &LoaderInfo::url);
    b.field("contentType", &LoaderInfo::contentType);
    b.field("width", &LoaderInfo::width);
    b.field("height", &LoaderInfo::height);
    b.field("bytesLoaded", &LoaderInfo::bytesLoaded);
    b.field("bytesTotal", &LoaderInfo::bytesTotal);
}
