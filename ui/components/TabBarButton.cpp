/*
 * Adds item data, an index and a guard against deselection to a toggle button, so that a list can
 * use it as a renderer.
 */
#include "ui/components/TabBarButton.h"
#include "runtime/ClassBuilder.h"

Dynamic TabBarButton::get_hostComponentKey() { return Dynamic(TabBarButton::staticClass()); }

Dynamic TabBarButton::set_data(const Dynamic& value) {
    // Stored before the event, so a dataChange listener reads the new item.
    _data = value;
    dispatchEvent(make<Event>("dataChange"));
    return value;
}

String TabBarButton::set_label(const String& value) {
    if (value == get_label()) return value;
    return ButtonBase::set_label(value);
}

void TabBarButton::buttonReleased() {
    // Returning before the base call keeps its toggle from running.
    if (get_selected() && !_allowDeselection) return;
    ToggleButtonBase::buttonReleased();
}

RT_REGISTER_CLASS(TabBarButton, "org.zavevuzo.kivUI.components.TabBarButton", ToggleButtonBase) {
    b.implements(IItemRenderer::staticClass());
    RT_GETTER(hostComponentKey);
    RT_PROP(allowDeselection);
    RT_PROP(data);
    RT_PROP(itemIndex);
    RT_METHOD(set_label);
    RT_METHOD(buttonReleased);
}
