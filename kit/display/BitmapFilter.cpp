/*
 * Registers the filter base class, whose clone is a new default-constructed base object.
 */
#include "kit/display/BitmapFilter.h"
#include "runtime/ClassBuilder.h"

Ref<BitmapFilter> BitmapFilter::clone() { return make<BitmapFilter>(); }

RT_REGISTER_CLASS(BitmapFilter, "kit.filters.BitmapFilter", Object) {
    b.method("clone", &BitmapFilter::clone);
}
