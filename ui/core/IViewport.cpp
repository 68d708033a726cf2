#include "ui/core/IViewport.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/InterfaceTable.h"

RT_REGISTER_INTERFACE(IViewport, "org.zavevuzo.kivUI.core.IViewport");
static ClassRegistration describeIViewport([] {
    describeInterface(IViewport::staticClass(), {IVisualElement::staticClass()},
                      {UI_VISUAL_ELEMENT_MEMBERS, "get_contentHeight", "set_clipAndEnableScrolling",
                       "get_clipAndEnableScrolling", "set_horizontalScrollPosition", "get_horizontalScrollPosition",
                       "set_verticalScrollPosition", "get_verticalScrollPosition", "get_contentWidth",
                       "getHorizontalScrollPositionDelta", "getVerticalScrollPositionDelta"});
});
