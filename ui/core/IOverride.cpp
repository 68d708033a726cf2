#include "ui/core/IOverride.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/InterfaceTable.h"

RT_REGISTER_INTERFACE(IOverride, "org.zavevuzo.kivUI.states.IOverride");
static ClassRegistration describeIOverride([] {
    describeInterface(IOverride::staticClass(), {}, {"initialize", "apply", "remove"});
});
