/*
 * Registers the state list, current state and hasState for calls by name.
 */
#include "ui/core/IStateClient.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_INTERFACE_MEMBERS(IStateClient, "org.zavevuzo.kivUI.core.IStateClient", UI_STATE_CLIENT_MEMBERS);
