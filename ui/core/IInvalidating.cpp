/*
 * Registers the four invalidation methods for calls by name, without a base.
 */
#include "ui/core/IInvalidating.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_INTERFACE_MEMBERS(IInvalidating, "org.zavevuzo.kivUI.core.IInvalidating", UI_INVALIDATING_MEMBERS);
