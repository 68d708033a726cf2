#include "ui/display/IBitmapAsset.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/InterfaceTable.h"

RT_REGISTER_INTERFACE(IBitmapAsset, "org.zavevuzo.kivCore.IBitmapAsset");
static ClassRegistration describeIBitmapAsset([] {
    describeInterface(IBitmapAsset::staticClass(), {}, {"get_measuredWidth", "get_bitmapData", "get_measuredHeight"});
});
