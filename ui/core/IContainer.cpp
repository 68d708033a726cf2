#include "ui/core/IContainer.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/InterfaceTable.h"

RT_REGISTER_INTERFACE(IContainer, "org.zavevuzo.kivUI.core.IContainer");
static ClassRegistration describeIContainer([] {
    describeInterface(IContainer::staticClass(), {}, {UI_CONTAINER_MEMBERS});
});
