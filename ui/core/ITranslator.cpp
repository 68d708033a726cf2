/*
 * Registers translate for calls by name, with no base interface.
 */
#include "ui/core/ITranslator.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_INTERFACE_MEMBERS(ITranslator, "org.zavevuzo.kivUI.core.ITranslator", UI_TRANSLATOR_MEMBERS);
