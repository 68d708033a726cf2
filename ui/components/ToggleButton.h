#pragma once
// The plain two-state button, with its own default skin.
#include "ui/components/supportClasses/ToggleButtonBase.h"

class ToggleButton : public ToggleButtonBase {
    RT_CLASS(ToggleButton)
public:
    ToggleButton() = default;

    // The ToggleButton class, not the toggle base's.
    Dynamic get_hostComponentKey() override;
    // A skin given as a display-object instance loses its filters; a skin named by class
    // or class path is left alone.
    void childrenCreated() override;
};
