/*
 * Keeps the title and its display in step from both sides: set_title writes to a display that
 * exists, partAdded fills one that arrives later.
 */
#include "ui/components/Panel.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/SkinPartUtil.h"

Panel::Panel() {
    // The panel is a frame: presses belong to what it holds.
    set_mouseEnabled(false);
    set_cacheAsBitmap(true);
}

Dynamic Panel::get_hostComponentKey() { return Dynamic(Panel::staticClass()); }

String Panel::set_title(const String& value) {
    _title = value;
    if (titleDisplay) titleDisplay->set_text(value);
    return value;
}

void Panel::partAdded(const String& partName, const Dynamic& instance) {
    SkinnableContainer::partAdded(partName, instance);
    // Each added part passes through here, so the identity check keeps other parts from writing
    // the title again.
    if (titleDisplay && instance.asObject() == titleDisplay.object()) titleDisplay->set_text(_title);
}

RT_REGISTER_CLASS(Panel, "org.zavevuzo.kivUI.components.Panel", SkinnableContainer) {
    SkinPartUtil::declareSkinParts(b.info(), {"titleDisplay"});
    RT_GETTER(hostComponentKey);
    RT_FIELD(titleDisplay);
    RT_PROP(title);
    RT_METHOD(partAdded);
}
