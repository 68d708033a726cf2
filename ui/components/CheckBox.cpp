/*
 * Registers the check box with its data slot and returns its class as skin key.
 */
#include "ui/components/CheckBox.h"
#include "runtime/ClassBuilder.h"

Dynamic CheckBox::get_hostComponentKey() { return Dynamic(CheckBox::staticClass()); }

RT_REGISTER_CLASS(CheckBox, "org.zavevuzo.kivUI.components.CheckBox", ToggleButtonBase) {
    RT_FIELD(data);
    RT_METHOD(get_hostComponentKey);
}
