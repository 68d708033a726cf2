/*
 * Turns whatever a component was given as its skin into a display object and hands it to a
 * callback together with the original value. Classes, bitmap data and ready-made objects are
 * answered before getSkin returns; strings and byte arrays go through a Loader and are answered
 * later from its events. startLoad must run before the load begins, so that the listeners and the
 * owning entry in _loading are there when the result comes, and settle drops that entry again.
 */
#include "ui/components/supportClasses/DefaultSkinAdapter.h"
#include <algorithm>
#include "kit/display/Bitmap.h"
#include "kit/display/BitmapData.h"
#include "kit/utils/ByteArray.h"
#include "kit/events/IOErrorEvent.h"
#include "kit/display/Loader.h"
#include "kit/net/URLRequest.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "compat/avatar/ArrayOperation.h"
#include "compat/avatar/Utils.h"

void DefaultSkinAdapter::getSkin(const Dynamic& skinName, const Ref<Function>& compFunc, DisplayObject* oldSkin) {
    // Captures by reference, so it serves only the branches that answer before getSkin returns;
    // the loading branches pass compFunc on by Ref instead.
    auto reply = [&](const Dynamic& skin) {
        if (compFunc) compFunc->call({skin, skinName});
    };
    if (skinName.isClass()) {
        reply(Dynamic(skinName.asClass()->create({})));
        return;
    }
    if (skinName.isString()) {
        auto loader = make<Loader>();
        startLoad(skinName, compFunc, loader);
        loader->load(make<URLRequest>(Utils::encodeURI(skinName.asString())).get());
        return;
    }
    if (skinName.as<ByteArray>()) {
        auto loader = make<Loader>();
        startLoad(skinName, compFunc, loader);
        loader->loadBytes(ArrayOperation::castToByteArray(skinName).get());
        return;
    }
    if (auto* data = skinName.as<BitmapData>()) {
        // Reusing the old Bitmap keeps the same display object, so the callback may receive the
        // very skin the component already has.
        if (auto* bitmap = dynamic_cast<Bitmap*>(oldSkin)) {
            bitmap->set_bitmapData(data);
            reply(Dynamic(bitmap));
        } else {
            reply(Dynamic(make<Bitmap>(data, "auto", true)));
        }
        return;
    }
    reply(skinName);
}

void DefaultSkinAdapter::startLoad(const Dynamic& skinName, const Ref<Function>& compFunc, const Ref<Loader>& loader) {
    _loading.push_back(loader);
    // The listeners live on the loader's own info: weak links avoid a cycle through it.
    WeakRef<DefaultSkinAdapter> self(this);
    WeakRef<Loader> weakLoader(loader.get());
    LoaderInfo* info = loader->get_contentLoaderInfo();
    info->addEventListener(IOErrorEvent::IO_ERROR, make<Closure>([self, weakLoader, skinName, compFunc](const DynArgs&) {
        // The Ref keeps the loader alive through the rest of the handler, since settle may drop
        // the last other one.
        Ref<Loader> l = weakLoader.lock();
        if (Ref<DefaultSkinAdapter> a = self.lock()) a->settle(l.get());
        // A failed load still answers, with the unresolved source itself in place of a skin.
        if (compFunc) compFunc->call({skinName, skinName});
        return Dynamic();
    }));
    info->addEventListener(Event::COMPLETE, make<Closure>([self, weakLoader, skinName, compFunc](const DynArgs&) {
        Ref<Loader> l = weakLoader.lock();
        if (Ref<DefaultSkinAdapter> a = self.lock()) a->settle(l.get());
        Dynamic skin;
        if (l) {
            DisplayObject* content = l->get_content();
            // The pixels go into a new Bitmap, built with the same arguments as in getSkin; other
            // content is passed on as it is. If the loader is already gone, skin stays null.
            if (auto* bitmap = dynamic_cast<Bitmap*>(content))
                skin = Dynamic(make<Bitmap>(bitmap->get_bitmapData(), "auto", true));
            else
                skin = Dynamic(content);
        }
        if (compFunc) compFunc->call({skin, skinName});
        return Dynamic();
    }));
}

void DefaultSkinAdapter::settle(Loader* loader) {
    auto it = std::find_if(_loading.begin(), _loading.end(), [&](const Ref<Loader>& l) { return l.get() == loader; });
    // The loader's own load keeps it alive while it dispatches.
    if (it != _loading.end()) _loading.erase(it);
}

RT_REGISTER_CLASS(DefaultSkinAdapter, "org.zavevuzo.kivUI.components.supportClasses.DefaultSkinAdapter", Object) {
    b.implements(ISkinAdapter::staticClass());
    RT_METHOD(getSkin);
}
