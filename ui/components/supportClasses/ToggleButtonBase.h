#pragma once
// A button with a selected flag that a release flips; its skin states get "AndSelected"
// while it is selected.
#include "ui/components/supportClasses/ButtonBase.h"

class ToggleButtonBase : public ButtonBase {
    RT_CLASS(ToggleButtonBase)
public:
    ToggleButtonBase() = default;

    // "valueCommit" on every change, however made.
    RT_VIRTUAL_PROPERTY(bool, selected, false);
    // A release flips selected.
    bool autoSelected = true;

    String getCurrentSkinState() override;
    // Flips selected and then dispatches "change", when auto-selecting and enabled.
    void buttonReleased() override;
};
