#include "ui/core/ITranslator.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/InterfaceTable.h"

RT_REGISTER_INTERFACE(ITranslator, "org.zavevuzo.kivUI.core.ITranslator");
static ClassRegistration describeITranslator([] { describeInterface(ITranslator::staticClass(), {}, {"translate"}); });
