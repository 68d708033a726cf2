/*
 * Registers the interface by name, using its header's one-member list.
 */
#include "ui/display/IInvalidateDisplay.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_INTERFACE_MEMBERS(IInvalidateDisplay, "org.zavevuzo.kivCore.IInvalidateDisplay", UI_INVALIDATE_DISPLAY_MEMBERS);
