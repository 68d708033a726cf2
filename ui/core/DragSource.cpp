#include "ui/core/DragSource.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_CLASS(DragSource, "org.zavevuzo.kivUI.core.DragSource", Object) {}
