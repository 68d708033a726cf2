#pragma once
// The combo box's look: a text input with a narrow open button at its right end; the
// drop-down is built at the first "open", as for the drop-down list.
#include "ui/skins/VectorSkin.h"

class Button;
class DataGroup;
class Group;
class PopUpAnchor;
class Scroller;
class TextInput;

class ComboBoxSkin : public VectorSkin {
    RT_CLASS(ComboBoxSkin)
public:
    ComboBoxSkin();

    // ---- Parts (reflection order) ----
    Ref<DataGroup> dataGroup;
    Ref<Group> dropDown;
    Ref<Button> openButton;
    Ref<PopUpAnchor> popUp;
    Ref<Scroller> scroller;
    Ref<TextInput> textInput;
    // Carries the drop-down's frame (the name is the one the hosts know).
    Ref<UIComponent> backgroud;

    void createChildren() override;
    void commitCurrentState() override;
    void createPopUp();
    void onResize(Event* event);
};
