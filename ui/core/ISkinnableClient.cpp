#include "ui/core/ISkinnableClient.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/InterfaceTable.h"

RT_REGISTER_INTERFACE(ISkinnableClient, "org.zavevuzo.kivUI.core.ISkinnableClient");
static ClassRegistration describeISkinnableClient([] {
    describeInterface(ISkinnableClient::staticClass(), {}, {"set_skinName", "get_skinName"});
});
