#pragma once
// The text area's look: the text input's field with a scroller inside a one-pixel inset
// whose viewport is the editable text; the prompt label sits on the first line.
#include "ui/skins/VectorSkin.h"

class EditableText;
class Label;
class Scroller;

class TextAreaSkin : public VectorSkin {
    RT_CLASS(TextAreaSkin)
public:
    TextAreaSkin();

    Ref<Scroller> scroller;
    Ref<EditableText> textDisplay;
    Ref<Label> promptDisplay;

    void createChildren() override;
    void commitCurrentState() override;
    virtual void createPromptDisplay();
    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
};
