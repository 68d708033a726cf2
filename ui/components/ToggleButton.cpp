/*
 * Strips the filters from a skin given as a display-object instance, once the base class has
 * created the children, and reports its own class as host key.
 */
#include "ui/components/ToggleButton.h"
#include "kit/display/DisplayObject.h"
#include "runtime/ClassBuilder.h"

Dynamic ToggleButton::get_hostComponentKey() { return Dynamic(ToggleButton::staticClass()); }

void ToggleButton::childrenCreated() {
    ToggleButtonBase::childrenCreated();
    if (auto* skin = get_skinName().as<DisplayObject>()) skin->set_filters(nullptr);
}

RT_REGISTER_CLASS(ToggleButton, "org.zavevuzo.kivUI.components.ToggleButton", ToggleButtonBase) {
    RT_METHOD(get_hostComponentKey);
    RT_METHOD(childrenCreated);
}
