/*
 * Holds a single-line editable text and draws the field round it, and offers its state, prompt and
 * drawing code as static helpers that work on any VectorSkin. On a state change showState sets the
 * alpha and adds or removes the prompt, making it through a callback if needed. Display updates
 * only redraw the field.
 */
#include "ui/skins/vector/TextInputSkin.h"
#include "kit/display/Graphics.h"
#include "kit/geom/Matrix.h"
#include "runtime/ClassBuilder.h"
#include "ui/components/EditableText.h"
#include "ui/components/SkinnableComponent.h"
#include "ui/text/Label.h"

namespace {
bool isPromptState(const String& s) { return s == "normalWithPrompt" || s == "disabledWithPrompt"; }
}  // namespace

TextInputSkin::TextInputSkin() {
    set_minHeight(22);
    set_states(Array::of({Dynamic("normal"), Dynamic("disabled"), Dynamic("normalWithPrompt"),
                          Dynamic("disabledWithPrompt")}));
}

void TextInputSkin::createChildren() {
    VectorSkin::createChildren();
    textDisplay = make<EditableText>();
    textDisplay->set_widthInChars(10);
    textDisplay->set_multiline(false);
    textDisplay->set_left(1);
    textDisplay->set_right(1);
    // An offset of 0 from the middle keeps the line centred when the field is taller than the
    // text.
    textDisplay->set_verticalCenter(0);
    addElement(textDisplay.get());
}

// The prompt is taken by reference because create() assigns the caller's own member; the checks
// after the call must see the new label.
void TextInputSkin::showState(VectorSkin* skin, Ref<Label>& prompt, const std::function<void()>& create) {
    String state = skin->get_currentState();
    skin->set_alpha(state == "disabled" || state == "disabledWithPrompt" ? 0.5 : 1);
    if (isPromptState(state)) {
        if (!prompt) create();
        // The contains test keeps a prompt already shown in place, as when "normalWithPrompt"
        // turns into "disabledWithPrompt". The null test covers a callback that made no label.
        if (prompt && !skin->contains(prompt.get())) skin->addElement(prompt.get());
    } else if (prompt && skin->contains(prompt.get())) {
        // Only taken off the skin: the caller's reference keeps the label for the next prompt
        // state.
        skin->removeElement(prompt.get());
    }
    // The drawing does not depend on the state: no repaint.
}

void TextInputSkin::commitCurrentState() {
    showState(this, promptDisplay, [this] { createPromptDisplay(); });
}

Ref<Label> TextInputSkin::makePrompt(VectorSkin* skin, double x, double y, double verticalCenter) {
    auto l = make<Label>();
    l->set_maxDisplayedLines(1);
    // NaN means "leave this constraint unset", for the centre and for y below, so a caller can
    // choose either way of placing the label.
    if (!std::isnan(verticalCenter)) l->set_verticalCenter(verticalCenter);
    l->set_x(x);
    if (!std::isnan(y)) l->set_y(y);
    l->set_textColor(0xA9A9A9);
    // The prompt is added over the text, so it must ignore the mouse for presses to reach the text
    // under it.
    l->set_mouseChildren(false);
    l->set_mouseEnabled(false);
    return l;
}

void TextInputSkin::createPromptDisplay() {
    promptDisplay = makePrompt(this, 1, NAN, 0);
    // The prompt is made later than the other parts, so the host has to look up its parts again to
    // find it. Without a host of this type the cast gives null and the step is skipped.
    if (auto* host = dynamic_cast<SkinnableComponent*>(get_hostComponent().get())) host->findSkinParts();
}

void TextInputSkin::drawField(VectorSkin* skin, double w, double h) {
    skin->get_graphics()->clear();
    // In a field 100 by 22 the hole is 98 by 19 from (1, 2) and ends at x 99, y 21: the frame is 1
    // pixel wide at the sides and bottom, 2 at the top.
    auto hole = DynamicObject::of({{"x", Dynamic(1)}, {"y", Dynamic(2)}, {"w", Dynamic(w - 2)}, {"h", Dynamic(h - 3)},
                                   {"r", Dynamic(0)}});
    skin->drawRoundRect(0, 0, w, h, Dynamic(0), VectorSkin::get_borderColors()->get(0), Dynamic(1),
                        skin->verticalGradientMatrix(0, 0, w, h).get(), "linear", nullptr, Dynamic(hole));
    skin->drawRoundRect(1, 2, w - 2, h - 3, Dynamic(0), Dynamic(0xFFFFFF), Dynamic(1),
                        skin->verticalGradientMatrix(1, 2, w - 2, h - 3).get());
    // Drawn last, so it lies over the frame's upper row and leaves the row below in the border
    // colour.
    skin->drawLine(1, 0, w, 0, VectorSkin::get_bottomLineColors()->get(0).toInt());
}

void TextInputSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    drawField(this, unscaledWidth, unscaledHeight);
}

RT_REGISTER_CLASS(TextInputSkin, "org.zavevuzo.kivUI.skins.vector.TextInputSkin", VectorSkin) {
    RT_FIELD(textDisplay);
    RT_FIELD(promptDisplay);
    RT_METHOD(createChildren);
    RT_METHOD(commitCurrentState);
    RT_METHOD(createPromptDisplay);
    RT_METHOD(updateDisplayList);
}
