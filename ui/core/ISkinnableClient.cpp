/*
 * Registers the skin-name accessor pair under the interface's dotted path.
 */
#include "ui/core/ISkinnableClient.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_INTERFACE_MEMBERS(ISkinnableClient, "org.zavevuzo.kivUI.core.ISkinnableClient", UI_SKINNABLE_CLIENT_MEMBERS);
