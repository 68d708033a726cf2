/*
 * Registers ISkin; UIComponent is included whole because the header only declares it.
 */
#include "ui/core/ISkin.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/UIComponent.h"

RT_REGISTER_INTERFACE_MEMBERS(ISkin, "org.zavevuzo.kivUI.core.ISkin", UI_SKIN_MEMBERS);
