/*
 * Registers the easing interface and its ease member with the runtime's class information.
 */
#include "ui/effects/easing/IEaser.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_INTERFACE_MEMBERS(IEaser, "org.zavevuzo.kivUI.effects.easing.IEaser", UI_EASER_MEMBERS);
