#pragma once
// The combo box's text part: the text input's field rounded on its left side only, so its
// square right side meets the combo box's button.
#include "ui/skins/VectorSkin.h"

class EditableText;
class Label;

class ComboBoxTextInputSkin : public VectorSkin {
    RT_CLASS(ComboBoxTextInputSkin)
public:
    ComboBoxTextInputSkin();

    Ref<EditableText> textDisplay;
    Ref<Label> promptDisplay;

    void createChildren() override;
    void commitCurrentState() override;
    virtual void createPromptDisplay();
    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
};
