#include "ui/effects/easing/IEaser.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/InterfaceTable.h"

RT_REGISTER_INTERFACE(IEaser, "org.zavevuzo.kivUI.effects.easing.IEaser");
static ClassRegistration describeIEaser([] { describeInterface(IEaser::staticClass(), {}, {"ease"}); });
