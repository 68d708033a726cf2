#include "ui/core/IVisualElementContainer.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/InterfaceTable.h"

RT_REGISTER_INTERFACE(IVisualElementContainer, "org.zavevuzo.kivUI.core.IVisualElementContainer");
static ClassRegistration describeIVisualElementContainer([] {
    describeInterface(IVisualElementContainer::staticClass(), {IContainer::staticClass()},
                      {UI_CONTAINER_MEMBERS, "removeAllElements", "swapElements", "swapElementsAt", "containsElement"});
});
