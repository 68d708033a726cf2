#include "ui/managers/ISystemManager.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_INTERFACE(ISystemManager, "org.zavevuzo.kivUI.managers.ISystemManager");
