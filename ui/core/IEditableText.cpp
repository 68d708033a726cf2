/*
 * Registers the editable text members by name, with IDisplayText as base interface.
 */
#include "ui/core/IEditableText.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_INTERFACE_MEMBERS(IEditableText, "org.zavevuzo.kivUI.core.IEditableText", UI_EDITABLE_TEXT_MEMBERS,
                              IDisplayText::staticClass());
