#pragma once
// A button with a selected flag that a release flips; its skin states get "AndSelected"
// while it is selected.
#include "ui/components/supportClasses/ButtonBase.h"

class ToggleButtonBase : public ButtonBase {
    RT_CLASS(ToggleButtonBase)
public:
    ToggleButtonBase() = default;

    // ---- Fields (reflection order) ----
    bool _selected = false;
    // A release flips selected.
    bool autoSelected = true;

    bool get_selected() { return _selected; }
    // "valueCommit" on every change, however made.
    virtual bool set_selected(bool value);

    String getCurrentSkinState() override;
    // Flips selected and then dispatches "change", when auto-selecting and enabled.
    void buttonReleased() override;
};
