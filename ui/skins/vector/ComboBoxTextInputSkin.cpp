/*
 * Holds a single-line editable text and draws a white field behind it. The prompt label is not
 * built with the other children: commitCurrentState() hands TextInputSkin::showState() a callback
 * that creates it. Prompt handling is thus shared with TextInputSkin, while the frame is drawn
 * here.
 */
#include "ui/skins/vector/ComboBoxTextInputSkin.h"
#include "kit/display/Graphics.h"
#include "runtime/ClassBuilder.h"
#include "ui/components/EditableText.h"
#include "ui/components/SkinnableComponent.h"
#include "ui/skins/vector/TextInputSkin.h"
#include "ui/text/Label.h"

ComboBoxTextInputSkin::ComboBoxTextInputSkin() {
    set_states(Array::of({Dynamic("normal"), Dynamic("disabled"), Dynamic("normalWithPrompt"),
                          Dynamic("disabledWithPrompt")}));
}

void ComboBoxTextInputSkin::createChildren() {
    VectorSkin::createChildren();
    textDisplay = make<EditableText>();
    textDisplay->set_widthInChars(10);
    textDisplay->set_heightInLines(1);
    textDisplay->set_multiline(false);
    textDisplay->set_left(1);
    textDisplay->set_right(1);
    // Centred rather than stretched, so the one line of text stays in the middle when the combo
    // box is taller than the text.
    textDisplay->set_verticalCenter(0);
    addElement(textDisplay.get());
}

void ComboBoxTextInputSkin::commitCurrentState() {
    TextInputSkin::showState(this, promptDisplay, [this] { createPromptDisplay(); });
}

void ComboBoxTextInputSkin::createPromptDisplay() {
    promptDisplay = TextInputSkin::makePrompt(this, 1, NAN, 0);
    // The prompt is created later than the other parts, so the host is asked to look for its parts
    // again. This comes after the assignment, or the host would still find the field empty.
    // Without a skinnable host the step is skipped.
    if (auto* host = dynamic_cast<SkinnableComponent*>(get_hostComponent().get())) host->findSkinParts();
}

void ComboBoxTextInputSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    get_graphics()->clear();
    double r = VectorSkin::get_cornerRadius();
    auto corners = DynamicObject::of({{"tl", Dynamic(r)}, {"tr", Dynamic(0)}, {"bl", Dynamic(r)}, {"br", Dynamic(0)}});
    // Uses entry 0 of both colour lists and a one-colour fill whatever the state, so hovering or
    // disabling does not change the frame drawn here.
    drawCurrentState(0, 0, unscaledWidth, unscaledHeight, VectorSkin::get_borderColors()->get(0).toInt(),
                     VectorSkin::get_bottomLineColors()->get(0).toInt(), Array::of({Dynamic(0xFFFFFF)}).get(),
                     Dynamic(corners));
}

RT_REGISTER_CLASS(ComboBoxTextInputSkin, "org.zavevuzo.kivUI.skins.vector.ComboBoxTextInputSkin", VectorSkin) {
    RT_FIELD(textDisplay);
    RT_FIELD(promptDisplay);
    RT_METHOD(createChildren);
    RT_METHOD(commitCurrentState);
    RT_METHOD(createPromptDisplay);
    RT_METHOD(updateDisplayList);
}
