#include "ui/display/IBitmapDecoder.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/InterfaceTable.h"

RT_REGISTER_INTERFACE(IBitmapDecoder, "org.zavevuzo.kivDisplay.codec.IBitmapDecoder");
static ClassRegistration describeIBitmapDecoder([] {
    describeInterface(IBitmapDecoder::staticClass(), {}, {"get_codecKey", "decode"});
});
