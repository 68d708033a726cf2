#pragma once
// The title window's look: the panel's, with a drag handle over the title bar and a small
// close button in the top right corner.
#include "ui/skins/vector/PanelSkin.h"

class Button;

class TitleWindowSkin : public PanelSkin {
    RT_CLASS(TitleWindowSkin)
public:
    TitleWindowSkin() = default;

    Ref<Button> closeButton;
    // Draws nothing: once the host listens on it, a group takes presses over its whole area.
    Ref<Group> moveArea;

    void createChildren() override;
};
