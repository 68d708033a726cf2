#include "ui/core/ILayoutElement.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/InterfaceTable.h"

RT_REGISTER_INTERFACE(ILayoutElement, "org.zavevuzo.kivUI.core.ILayoutElement");
static ClassRegistration describeILayoutElement([] {
    describeInterface(ILayoutElement::staticClass(), {}, {UI_LAYOUT_ELEMENT_MEMBERS});
});
