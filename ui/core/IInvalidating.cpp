#include "ui/core/IInvalidating.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/InterfaceTable.h"

RT_REGISTER_INTERFACE(IInvalidating, "org.zavevuzo.kivUI.core.IInvalidating");
static ClassRegistration describeIInvalidating([] {
    describeInterface(IInvalidating::staticClass(), {},
                      {"invalidateProperties", "invalidateSize", "invalidateDisplayList", "validateNow"});
});
