/*
 * Registers the plugin interface from the same member list that declares its virtuals.
 */
#include "moduleloader/IModuleBase.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_INTERFACE_MEMBERS(IModuleBase, "com.quenby.lumivo.moduleloader.IModuleBase", MODULE_BASE_MEMBERS);
