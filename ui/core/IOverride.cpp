/*
 * Registers IOverride under the states package path, not the core one.
 */
#include "ui/core/IOverride.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_INTERFACE_MEMBERS(IOverride, "org.zavevuzo.kivUI.states.IOverride", UI_OVERRIDE_MEMBERS);
