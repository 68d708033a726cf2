#pragma once
// The alert's look: the title window's, with the message centred between the title bar and
// a centred row of two buttons 10 pixels above the bottom; 170 to 310 wide.
#include "ui/skins/vector/TitleWindowSkin.h"

class Label;

class AlertSkin : public TitleWindowSkin {
    RT_CLASS(AlertSkin)
public:
    AlertSkin();

    Ref<Label> contentDisplay;
    Ref<Button> firstButton;
    Ref<Button> secondButton;

    void createChildren() override;
};
