/*
 * Keeps the closed face's text current: a changed prompt or a newly attached label part only
 * raises labelChanged_ and asks for a properties pass, and that pass writes the text once through
 * updateLabelDisplay.
 */
#include "ui/components/DropDownList.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/SkinPartUtil.h"

Dynamic DropDownList::get_hostComponentKey() { return Dynamic(DropDownList::staticClass()); }

String DropDownList::set_prompt(const String& value) {
    assign(_prompt, value, labelChanged_, Invalidate::Properties);
    return value;
}

void DropDownList::commitProperties() {
    DropDownListBase::commitProperties();
    if (labelChanged_) {
        labelChanged_ = false;
        updateLabelDisplay();
    }
}

void DropDownList::partAdded(const String& partName, const Dynamic& instance) {
    DropDownListBase::partAdded(partName, instance);
    if (labelDisplay && instance.asObject() == labelDisplay.object()) {
        labelChanged_ = true;
        invalidateProperties();
    }
}

void DropDownList::updateLabelDisplay(const Dynamic& item) {
    if (!labelDisplay) return;
    // A null item counts as none given, so the selected item is tried next; with no selection
    // either, the prompt is written as it stands and never passes through itemToLabel.
    Dynamic shown = item.isNull() ? get_selectedItem() : item;
    labelDisplay->set_text(shown.isNull() ? _prompt : itemToLabel(shown));
}

RT_REGISTER_CLASS(DropDownList, "org.zavevuzo.kivUI.components.DropDownList", DropDownListBase) {
    RT_GETTER(hostComponentKey);
    RT_FIELD(labelDisplay);
    RT_FIELD(labelChanged_);
    RT_PROP(prompt);
    RT_METHOD(commitProperties);
    RT_METHOD(partAdded);
    RT_METHOD(updateLabelDisplay, {Dynamic()});
    SkinPartUtil::declareSkinParts(b.info(), {"labelDisplay"});
}
