/*
 * Registers the single getSkin request so that it can be called by name.
 */
#include "ui/core/ISkinAdapter.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_INTERFACE_MEMBERS(ISkinAdapter, "org.zavevuzo.kivUI.core.ISkinAdapter", UI_SKIN_ADAPTER_MEMBERS);
