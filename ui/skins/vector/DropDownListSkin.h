#pragma once
// The drop-down list's look: an open button over the whole control with the label on it,
// white while the button is hovered or pressed; the drop-down is built at the first "open".
#include "ui/skins/VectorSkin.h"

class Button;
class DataGroup;
class Group;
class Label;
class PopUpAnchor;
class Scroller;

class DropDownListSkin : public VectorSkin {
    RT_CLASS(DropDownListSkin)
public:
    DropDownListSkin();

    // ---- Parts (reflection order) ----
    Ref<DataGroup> dataGroup;
    Ref<Group> dropDown;
    Ref<Button> openButton;
    Ref<PopUpAnchor> popUp;
    Ref<Scroller> scroller;
    // Read only when the drop-down is built.
    Dynamic scrollerSkinName;
    Ref<Label> labelDisplay;
    // Carries the drop-down's frame (the name is the one the hosts know).
    Ref<UIComponent> backgroud;

    void createChildren() override;
    void commitCurrentState() override;
    void createPopUp();
    void onResize(Event* event);
    void onStateChange(Event* event);
};
