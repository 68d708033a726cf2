/*
 * Registers the two selection pairs and, unlike IViewport, names no base interface.
 */
#include "ui/core/IViewStack.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_INTERFACE_MEMBERS(IViewStack, "org.zavevuzo.kivUI.core.IViewStack", UI_VIEW_STACK_MEMBERS);
