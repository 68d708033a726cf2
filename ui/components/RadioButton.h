#pragma once
// A toggle that belongs to one radio button group, given as a group object or by name:
// buttons with the same group name share one group for the whole run, wherever they sit.
// A button joins its group in its first properties pass on the display list, leaves it
// when taken off its parent and rejoins when added again.
#include "ui/components/RadioButtonGroup.h"
#include "ui/components/supportClasses/ToggleButtonBase.h"

class SharedMap;

class RadioButton : public ToggleButtonBase {
    RT_CLASS(RadioButton)
public:
    RadioButton();

    // ---- Fields (reflection order) ----
    // Position in the group's ordered list, kept by the group.
    int indexNumber = 0;
    // The group the button is registered in, set and cleared by the group.
    WeakRef<RadioButtonGroup> radioButtonGroup;

    // Group name to its automatic group, for the whole run.
    static Ref<SharedMap> automaticRadioButtonGroups;

    // ---- Properties ----
    // Resolves the automatic group of the name on first need.
    Ref<RadioButtonGroup> get_group();
    RadioButtonGroup* set_group(RadioButtonGroup* value);
    // Empty is ignored; the same name is applied again.
    RT_PROPERTY(String, groupName, "radioGroup");
    // "valueCommit" on the group when the selected member's value changes.
    RT_PROPERTY(Dynamic, value);
    // Joins the resolved group.
    Ref<RadioButtonGroup> addToGroup();

    // ---- Overrides ----
    Dynamic get_hostComponentKey() override;
    // The group's flag counts too, while registered.
    bool get_enabled() override;
    // The group learns of it in the display-list pass.
    bool set_selected(bool value) override;
    void commitProperties() override;
    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
    // Selects this button in its group; a selected one stays selected. A vetoed selection
    // leaves the button unselected.
    void buttonReleased() override;

    // Reflection of the weak field.
    Ref<RadioButtonGroup> get_radioButtonGroup() const { return radioButtonGroup.lock(); }
    void set_radioButtonGroup(RadioButtonGroup* value) { radioButtonGroup.reset(value); }

private:
    // The configured group, or the automatic group of the name once resolved.
    Ref<RadioButtonGroup> _group;
    // Registration waits for the next properties pass.
    bool groupChanged = false;
};
