#pragma once
// The push button: a button base that takes its own default skin from the theme.
#include "ui/components/supportClasses/ButtonBase.h"

class Button : public ButtonBase {
    RT_CLASS(Button)
public:
    Button() = default;

    // The Button class: a subclass without its own key shares the button's skin.
    Dynamic get_hostComponentKey() override;
};
