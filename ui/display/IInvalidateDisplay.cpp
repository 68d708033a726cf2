#include "ui/display/IInvalidateDisplay.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/InterfaceTable.h"

RT_REGISTER_INTERFACE(IInvalidateDisplay, "org.zavevuzo.kivCore.IInvalidateDisplay");
static ClassRegistration describeIInvalidateDisplay([] {
    describeInterface(IInvalidateDisplay::staticClass(), {}, {"validateNow"});
});
