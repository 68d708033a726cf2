#pragma once
// The text input's look: a flat white field in a light frame, two pixels high at the top,
// with the editable text across it and a grey prompt label made on first need.
#include <functional>
#include "ui/skins/VectorSkin.h"

class EditableText;
class Label;

class TextInputSkin : public VectorSkin {
    RT_CLASS(TextInputSkin)
public:
    TextInputSkin();

    Ref<EditableText> textDisplay;
    // Made the first time a prompt state is shown, then kept.
    Ref<Label> promptDisplay;

    void createChildren() override;
    void commitCurrentState() override;
    virtual void createPromptDisplay();
    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;

    // ---- Shared by the text skins ----
    // Alpha of the disabled states, the prompt label added or taken out.
    static void showState(VectorSkin* skin, Ref<Label>& prompt, const std::function<void()>& create);
    // The frame, the white inside and the darker top row.
    static void drawField(VectorSkin* skin, double w, double h);
    // The grey prompt label; the host takes it as its part.
    static Ref<Label> makePrompt(VectorSkin* skin, double x, double y, double verticalCenter);
};
