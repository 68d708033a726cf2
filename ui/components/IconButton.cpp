/*
 * Passes the icon on from two places: set_icon when the part already exists, partAdded when a skin
 * brings it later.
 */
#include "ui/components/IconButton.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/SkinPartUtil.h"

Dynamic IconButton::set_icon(const Dynamic& value) {
    // Setting the same value again does not reach the part.
    if (Dynamic::strictEquals(value, _icon)) return value;
    _icon = value;
    if (iconDisplay) iconDisplay->set_skinName(value);
    return value;
}

Dynamic IconButton::get_hostComponentKey() { return Dynamic(IconButton::staticClass()); }

void IconButton::partAdded(const String& partName, const Dynamic& instance) {
    Button::partAdded(partName, instance);
    Object* o = instance.asObject();
    // A replaced skin's new part gets the kept icon here, without another set_icon.
    if (o && o == iconDisplay.get()) iconDisplay->set_skinName(_icon);
}

RT_REGISTER_CLASS(IconButton, "org.zavevuzo.kivUI.components.IconButton", Button) {
    SkinPartUtil::declareSkinParts(b.info(), {"iconDisplay"});
    RT_PROP(icon);
    RT_PROP(borderAlpha);
    RT_FIELD(iconDisplay);
    RT_METHOD(get_hostComponentKey);
    RT_METHOD(partAdded);
}
