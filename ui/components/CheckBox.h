#pragma once
// The check box: a toggle with its own default skin and one free data slot.
#include "ui/components/supportClasses/ToggleButtonBase.h"

class CheckBox : public ToggleButtonBase {
    RT_CLASS(CheckBox)
public:
    CheckBox() = default;

    // Whatever the application attaches; the check box never reads it.
    Dynamic data;

    // The CheckBox class: a subclass without its own key shares the check box's skin.
    Dynamic get_hostComponentKey() override;
};
