#include "ui/core/IVisualElement.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/InterfaceTable.h"

RT_REGISTER_INTERFACE(IVisualElement, "org.zavevuzo.kivUI.core.IVisualElement");
static ClassRegistration describeIVisualElement([] {
    describeInterface(IVisualElement::staticClass(), {ILayoutElement::staticClass()}, {UI_VISUAL_ELEMENT_MEMBERS});
});
