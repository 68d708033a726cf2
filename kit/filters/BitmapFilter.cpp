/*
 * Supplies the base filter's neutral behaviour: applying it leaves the pixels unchanged, and clone
 * returns a plain BitmapFilter.
 */
#include "kit/filters/BitmapFilter.h"
#include "kit/display/PixelSurface.h"
#include "runtime/ClassBuilder.h"

Ref<BitmapFilter> BitmapFilter::clone() { return make<BitmapFilter>(); }

void BitmapFilter::applyToSurface(PixelSurface) {}

RT_REGISTER_CLASS(BitmapFilter, "kit.filters.BitmapFilter", Object) {
    RT_METHOD(clone);
}
