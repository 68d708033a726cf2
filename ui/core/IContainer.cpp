/*
 * Registers the container operations for access by name through the interface.
 */
#include "ui/core/IContainer.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_INTERFACE_MEMBERS(IContainer, "org.zavevuzo.kivUI.core.IContainer", UI_CONTAINER_MEMBERS);
