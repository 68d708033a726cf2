/*
 * Registers the class under UIComponent without adding any reflected members.
 */
#include "ui/components/Spacer.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_CLASS(Spacer, "org.zavevuzo.kivUI.components.Spacer", UIComponent) {}
