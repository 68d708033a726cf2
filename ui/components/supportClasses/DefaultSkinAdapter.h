#pragma once
// The built-in skin resolver: a class is instantiated, a string is loaded as an image URL,
// bytes are decoded as an image, a bitmap is wrapped (or poured into the old Bitmap skin),
// and anything else is its own skin.
#include <vector>
#include "kit/display/Loader.h"
#include "ui/core/ISkinAdapter.h"

class DefaultSkinAdapter : public Object, public virtual ISkinAdapter {
    RT_CLASS(DefaultSkinAdapter)
public:
    void getSkin(const Dynamic& skinName, const Ref<Function>& compFunc, DisplayObject* oldSkin) override;

private:
    // A load in flight needs an owner until its "complete" or "ioError" arrives.
    void startLoad(const Dynamic& skinName, const Ref<Function>& compFunc, const Ref<Loader>& loader);
    void settle(Loader* loader);
    std::vector<Ref<Loader>> _loading;
};
