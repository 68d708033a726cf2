/*
 * Registers the effect operations for access by name through the interface.
 */
#include "ui/core/IEffect.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_INTERFACE_MEMBERS(IEffect, "org.zavevuzo.kivUI.core.IEffect", UI_EFFECT_MEMBERS);
