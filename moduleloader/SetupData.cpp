/*
 * Registers the record's single field with the runtime's class system.
 */
#include "moduleloader/SetupData.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_CLASS(SetupData, "com.quenby.lumivo.moduleloader.SetupData", Object) { RT_FIELD(setupName); }
