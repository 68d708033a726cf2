/*
 * Looks content up through the owning Loader on each call, so nothing is cached here, and gives
 * null when there is no loader.
 */
#include "kit/display/LoaderInfo.h"
#include "kit/display/Loader.h"
#include "runtime/ClassBuilder.h"

DisplayObject* LoaderInfo::get_content() const { return _loader ? _loader->get_content() : nullptr; }

RT_REGISTER_CLASS(LoaderInfo, "kit.display.LoaderInfo", EventDispatcher) {
    RT_PROP_ONLY_READONLY(loader);
    RT_PROP_ONLY_READONLY(content);
    RT_FIELD(url);
    RT_FIELD(contentType);
    RT_FIELD(width);
    RT_FIELD(height);
    RT_FIELD(bytesLoaded);
    RT_FIELD(bytesTotal);
}
