/*
 * Ties a toggle button to a group that allows one selected member. The group comes from an object
 * or is looked up by name in a shared map; changing either leaves the old group at once and joins
 * the new one in the next properties pass. Selection flows both ways: a press asks the group
 * directly, while a selection set by code is reported to the group in the display pass, and the
 * group answers by calling set_selected on its members.
 */
#include "ui/components/RadioButton.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/StaticReset.h"
#include "ui/display/SharedMap.h"
#include "ui/events/UIEvent.h"

Ref<SharedMap> RadioButton::automaticRadioButtonGroups;
UI_STATIC_RESET(RadioButton::automaticRadioButtonGroups);

// Uses the setter so that the first properties pass registers the button even if no group is ever
// configured.
RadioButton::RadioButton() { set_groupName("radioGroup"); }

Dynamic RadioButton::get_hostComponentKey() { return Dynamic(RadioButton::staticClass()); }

// ---- Group ----

Ref<RadioButtonGroup> RadioButton::get_group() {
    // A group that was set or already resolved wins over the name. For the name "size", the first
    // button creates and stores the group and later ones find it in the map.
    if (_group || _groupName.empty()) return _group;
    if (!automaticRadioButtonGroups) automaticRadioButtonGroups = make<SharedMap>();
    Ref<RadioButtonGroup> g = automaticRadioButtonGroups->get(_groupName).asRef<RadioButtonGroup>();
    if (!g) {
        g = make<RadioButtonGroup>();
        g->name = _groupName;
        automaticRadioButtonGroups->set(_groupName, Dynamic(g.get()));
    }
    _group = g;
    return g;
}

RadioButtonGroup* RadioButton::set_group(RadioButtonGroup* value) {
    if (value == _group.get()) return value;
    // Leaves the group it is registered in, which can differ from _group while a change is still
    // waiting. Setting null falls back to the automatic group "radioGroup".
    if (Ref<RadioButtonGroup> registered = radioButtonGroup.lock()) registered->removeInstance(this);
    _group = value;
    _groupName = value ? value->name : String("radioGroup");
    groupChanged = true;
    invalidateProperties();
    invalidateDisplayList();
    return value;
}

String RadioButton::set_groupName(const String& value) {
    if (value.empty()) return value;
    _groupName = value;
    if (Ref<RadioButtonGroup> registered = radioButtonGroup.lock()) registered->removeInstance(this);
    // Dropping the cached group makes get_group look up the new name; it also gives up a group
    // that was set as an object.
    _group = nullptr;
    groupChanged = true;
    invalidateProperties();
    invalidateDisplayList();
    return value;
}

Dynamic RadioButton::set_value(const Dynamic& value) {
    if (Dynamic::strictEquals(_value, value)) return value;
    _value = value;
    // The group's selectedValue is read from its selected member, so it changes here although the
    // selection stays.
    if (get_selected()) {
        if (Ref<RadioButtonGroup> g = get_group()) g->dispatchEvent(make<UIEvent>(UIEvent::VALUE_COMMIT));
    }
    return value;
}

Ref<RadioButtonGroup> RadioButton::addToGroup() {
    Ref<RadioButtonGroup> g = get_group();
    if (g) g->addInstance(this);
    return g;
}

// ---- Overrides ----

bool RadioButton::get_enabled() {
    if (!ToggleButtonBase::get_enabled()) return false;
    Ref<RadioButtonGroup> registered = radioButtonGroup.lock();
    return registered ? registered->get_enabled() : true;
}

bool RadioButton::set_selected(bool value) {
    ToggleButtonBase::set_selected(value);
    invalidateDisplayList();
    return value;
}

void RadioButton::commitProperties() {
    // Joining waits until here, so after several group changes before one pass the button
    // registers in the last one only.
    if (groupChanged) {
        if (Ref<RadioButtonGroup> g = get_group()) g->addInstance(this);
        groupChanged = false;
    }
    ToggleButtonBase::commitProperties();
}

void RadioButton::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    ToggleButtonBase::updateDisplayList(unscaledWidth, unscaledHeight);
    Ref<RadioButtonGroup> g = get_group();
    if (!g) return;
    // If code selects A and then B, and nothing is vetoed, A's pass makes A the selection and B's
    // pass replaces it, which deselects A. set_selection does nothing when the group already
    // agrees.
    if (get_selected()) g->set_selection(this);
    else if (g->get_selection().get() == this) g->set_selection(nullptr);
}

void RadioButton::buttonReleased() {
    if (!get_enabled() || get_selected()) return;
    // Listeners called below can drop the last outside reference to the button.
    KeepAlive self(this);
    Ref<RadioButtonGroup> g = get_group();
    // setSelection finds a button among the group's members only, so an unregistered one has to
    // join first.
    if (!radioButtonGroup.lock() && g) g->addInstance(this);
    ToggleButtonBase::buttonReleased();
    if (!g) return;
    g->setSelection(this, true);
    // Vetoed: the group kept its selection, so this button must not look selected beside it.
    if (get_selected() && g->get_selection().get() != this) set_selected(false);
}

RT_REGISTER_CLASS(RadioButton, "org.zavevuzo.kivUI.components.RadioButton", ToggleButtonBase) {
    using C = RadioButton;
    RT_FIELD(indexNumber);
    RT_PROP_ONLY(radioButtonGroup);
    RT_PROP_FIELD(group);
    RT_FIELD(groupChanged);
    RT_PROP_FIELD(groupName);
    RT_PROP_FIELD(value);
    b.staticField("automaticRadioButtonGroups", &C::automaticRadioButtonGroups);
    RT_METHOD(addToGroup);
    // Overrides.
    RT_METHOD(get_hostComponentKey);
    RT_METHOD(get_enabled);
    RT_METHOD(set_selected);
    RT_METHOD(commitProperties);
    RT_METHOD(updateDisplayList);
    RT_METHOD(buttonReleased);
}
