/*
 * Puts an editable text in a scroller that fills the skin, and leaves the field's drawing and the
 * prompt's handling to the static helpers of TextInputSkin. A state change goes through
 * commitCurrentState to showState, which calls back createPromptDisplay when a prompt is needed
 * and none exists.
 */
#include "ui/skins/vector/TextAreaSkin.h"
#include "runtime/ClassBuilder.h"
#include "ui/components/EditableText.h"
#include "ui/components/Scroller.h"
#include "ui/components/SkinnableComponent.h"
#include "ui/skins/vector/TextInputSkin.h"
#include "ui/text/Label.h"

TextAreaSkin::TextAreaSkin() {
    // The names must match those showState compares with, as it picks the alpha and the prompt by
    // name.
    set_states(Array::of({Dynamic("normal"), Dynamic("disabled"), Dynamic("normalWithPrompt"),
                          Dynamic("disabledWithPrompt")}));
}

void TextAreaSkin::createChildren() {
    VectorSkin::createChildren();
    textDisplay = make<EditableText>();
    textDisplay->set_widthInChars(15);
    textDisplay->set_heightInLines(10);
    scroller = make<Scroller>();
    scroller->set_left(0);
    scroller->set_top(0);
    scroller->set_right(0);
    scroller->set_bottom(0);
    scroller->set_minViewportInset(1);
    scroller->set_measuredSizeIncludesScrollBars(false);
    // The text is added to the scroller as its viewport, not to the skin directly.
    scroller->set_viewport(textDisplay.get());
    addElement(scroller.get());
}

void TextAreaSkin::commitCurrentState() {
    // The callback goes through the virtual createPromptDisplay, so a subclass can supply its own
    // prompt.
    TextInputSkin::showState(this, promptDisplay, [this] { createPromptDisplay(); });
}

void TextAreaSkin::createPromptDisplay() {
    // Here y is 1 and the vertical centre is NaN, which makePrompt leaves unset, so the prompt
    // stays at the top.
    promptDisplay = TextInputSkin::makePrompt(this, 1, 1, NAN);
    if (auto* host = dynamic_cast<SkinnableComponent*>(get_hostComponent().get())) host->findSkinParts();
}

void TextAreaSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    TextInputSkin::drawField(this, unscaledWidth, unscaledHeight);
}

RT_REGISTER_CLASS(TextAreaSkin, "org.zavevuzo.kivUI.skins.vector.TextAreaSkin", VectorSkin) {
    RT_FIELD(scroller);
    RT_FIELD(textDisplay);
    RT_FIELD(promptDisplay);
    RT_METHOD(createChildren);
    RT_METHOD(commitCurrentState);
    RT_METHOD(createPromptDisplay);
    RT_METHOD(updateDisplayList);
}
