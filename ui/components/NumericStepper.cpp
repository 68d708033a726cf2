/*
 * Links a spinner's number to an editable text. Setters only raise flags, and
 * applyFlagsToTextDisplay carries them to the input during validation or as soon as the part
 * arrives. In the other direction, losing focus or stepping calls commitTextInput, which parses
 * the text, has the number validated and stores it through setValue, which writes the text again.
 * Widths are measured on the text that would be shown, so they depend on the format function as
 * well as on the range.
 */
#include "ui/components/NumericStepper.h"
#include <algorithm>
#include <cmath>
#include "kit/display/InteractiveObject.h"
#include "kit/events/KeyboardEvent.h"
#include "kit/display/Stage.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "compat/avatar/Utf8StringOperation.h"
#include "compat/avatar/Utils.h"
#include "ui/components/TextInput.h"
#include "ui/core/IEditableText.h"
#include "ui/core/IUIComponent.h"
#include "ui/core/SkinPartUtil.h"
#include "ui/events/UIEvent.h"

namespace {
// The characters the input accepts: digits, minus, full stop and comma.
const char* const kRestrict = "0-9\\-\\.\\,";
String text(double value) { return Utils::toString(Dynamic(value)).toString(); }
int chars(const String& s) { return Utf8StringOperation::stringLength(s); }
}  // namespace

// Going through the setter also raises maxChanged_, so the first input gets its width calculated.
NumericStepper::NumericStepper() { set_maximum(100); }

// Defined here because the header only declares TextInput and Function, which are complete types
// in this file.
NumericStepper::~NumericStepper() = default;

// ---- Properties ----

int NumericStepper::set_maxChars(int value) {
    assign(_maxChars, value, maxCharsChanged_, Invalidate::Properties);
    return value;
}

Ref<Function> NumericStepper::set_valueFormatFunction(const Ref<Function>& value) {
    _valueFormatFunction = value;
    // Raised without comparing, so setting the same function again makes the text be written anew
    // at the next validation.
    valueFormatFunctionChanged_ = true;
    invalidateProperties();
    return value;
}

Ref<Function> NumericStepper::set_valueParseFunction(const Ref<Function>& value) {
    _valueParseFunction = value;
    valueParseFunctionChanged_ = true;
    invalidateProperties();
    return value;
}

double NumericStepper::set_maximum(double value) {
    maxChanged_ = true;
    return Spinner::set_maximum(value);
}

double NumericStepper::set_stepSize(double value) {
    stepSizeChanged_ = true;
    return Spinner::set_stepSize(value);
}

bool NumericStepper::set_enabled(bool value) {
    Spinner::set_enabled(value);
    if (textDisplay) textDisplay->set_enabled(value);
    return value;
}

// ---- Validation ----

void NumericStepper::commitProperties() {
    Spinner::commitProperties();
    applyFlagsToTextDisplay();
}

void NumericStepper::applyFlagsToTextDisplay() {
    if (!textDisplay) return;
    // Each of these three can change the widest text, so one calculation serves them all.
    if (maxChanged_ || stepSizeChanged_ || valueFormatFunctionChanged_) {
        textDisplay->set_widthInChars(calculateWidestValue());
        maxChanged_ = false;
        stepSizeChanged_ = false;
        if (valueFormatFunctionChanged_) {
            applyDisplayFormatFunction();
            valueFormatFunctionChanged_ = false;
        }
    }
    // Rereads the present text with the new function, without a CHANGE event. It comes after the
    // format step, so when both functions changed, the parser is given text from the new
    // formatter.
    if (valueParseFunctionChanged_) {
        commitTextInput(false);
        valueParseFunctionChanged_ = false;
    }
    if (maxCharsChanged_) {
        textDisplay->set_maxChars(_maxChars);
        maxCharsChanged_ = false;
    }
}

// ---- Skin parts ----

Dynamic NumericStepper::get_hostComponentKey() { return Dynamic(NumericStepper::staticClass()); }

void NumericStepper::partAdded(const String& partName, const Dynamic& instance) {
    Spinner::partAdded(partName, instance);
    Object* o = instance.asObject();
    // The part is recognised by comparing it with the field, so the field must be filled before
    // this call.
    if (!o || o != textDisplay.get()) return;
    textDisplay->addEventListener("focusOut", bindMethod(this, &NumericStepper::textDisplay_focusOutHandler));
    textDisplay->set_maxChars(_maxChars);
    textDisplay->set_enabled(get_enabled());
    textDisplay->set_restrict(Dynamic(kRestrict));
    textDisplay->set_text(text(get_value()));
    textDisplay->set_widthInChars(calculateWidestValue());
    textDisplay->addEventListener("keyUp", bindMethod(this, &NumericStepper::onEnterHander));
    // Settings made while there was no input take effect now.
    applyFlagsToTextDisplay();
}

void NumericStepper::partRemoved(const String& partName, const Dynamic& instance) {
    Spinner::partRemoved(partName, instance);
    Object* o = instance.asObject();
    // The field must still hold the old input here, or its listeners would stay attached.
    if (!o || o != textDisplay.get()) return;
    textDisplay->removeEventListener("focusOut", bindMethod(this, &NumericStepper::textDisplay_focusOutHandler));
    textDisplay->removeEventListener("keyUp", bindMethod(this, &NumericStepper::onEnterHander));
}

// ---- Values and text ----

void NumericStepper::setValue(double value) {
    Spinner::setValue(value);
    // The text is written after the base call even if the number stayed the same; that is how
    // rejected typing disappears from the input.
    applyDisplayFormatFunction();
}

void NumericStepper::changeValueByStep(bool increase) {
    // Typed text is taken in first: with 7 typed over 3, a step starts from 7.
    commitTextInput();
    Spinner::changeValueByStep(increase);
}

// Takes the typed text as the new value. The old value is read first, since both event decisions
// below compare against it.
void NumericStepper::commitTextInput(bool dispatchChange) {
    if (!textDisplay) return;
    const double previous = get_value();
    const String typed = textDisplay->get_text();
    double input;
    if (_valueParseFunction) {
        Dynamic parsed = _valueParseFunction->call({Dynamic(typed)});
        input = parsed.isNull() ? 0 : Utils::castToFloat(parsed);
    } else {
        input = Utils::castToFloat(Dynamic(typed));
    }
    // Applies when the text differs in length from the plain old value, is empty, or reads as
    // another number. At value 7, typing 7.0 changes no number, but its length differs, so the
    // text is rewritten. Differences under 0.000001 are ignored. NaN needs its own test because it
    // fails the size comparison.
    const bool apply = (Utils::parseBool(Dynamic(typed)) && chars(typed) != chars(text(previous))) ||
                       typed.empty() ||
                       (input != previous && (std::fabs(input - previous) >= 0.000001 || std::isnan(input)));
    if (apply) {
        setValue(nearestValidValue(input, get_snapInterval()));
        // Validation brought a different input back to the old value. Listeners still get
        // VALUE_COMMIT, although the number did not change.
        if (get_value() == previous && !(input == previous)) dispatchEvent(make<UIEvent>(UIEvent::VALUE_COMMIT));
    }
    if (dispatchChange && !(get_value() == previous)) dispatchEvent(make<Event>(Event::CHANGE));
}

int NumericStepper::shownLength(double value) {
    if (!_valueFormatFunction) return chars(text(value));
    Dynamic shown = _valueFormatFunction->call({Dynamic(value)});
    // A formatter that returns null counts as showing no characters.
    return shown.isNull() ? 0 : chars(Utils::toString(shown).toString());
}

// From 0 to 100 with a step of 0.5, the texts tried are 0, 100 and 100.5, giving 5. The longer
// bound is picked by its plain text, with a tie going to the maximum; the three widths use the
// formatted text.
double NumericStepper::calculateWidestValue() {
    const double min = get_minimum(), max = get_maximum();
    const double candidate = chars(text(min)) > chars(text(max)) ? min : max;
    // The bounds themselves count too: -100 is wider than -100 + 1.
    return std::max({shownLength(min), shownLength(max), shownLength(candidate + get_stepSize())});
}

void NumericStepper::applyDisplayFormatFunction() {
    if (!textDisplay) return;
    Dynamic shown = _valueFormatFunction ? _valueFormatFunction->call({Dynamic(get_value())}) : Dynamic(get_value());
    textDisplay->set_text(Utils::toString(shown).toString());
}

// ---- Focus and keys ----

void NumericStepper::onEnterHander(KeyboardEvent* event) {
    if (!event || event->keyCode != 13) return;
    // Nothing is committed directly: dropping the focus leads to focusOut, whose handler takes the
    // text in.
    if (Stage* s = get_stage()) s->set_focus(nullptr);
}

// This path asks for CHANGE, unlike the commit before a step.
void NumericStepper::textDisplay_focusOutHandler(Event*) { commitTextInput(true); }

void NumericStepper::setFocus() {
    Stage* s = get_stage();
    if (!s) return;
    if (!textDisplay) {
        Spinner::setFocus();
        return;
    }
    // This is the input's own inner text part. It may be null, in which case both casts give null
    // and the stage focus is cleared.
    Object* part = textDisplay->textDisplay.get();
    // The element puts the focus where typing goes (its text field).
    if (auto* c = dynamic_cast<IUIComponent*>(part)) c->setFocus();
    else s->set_focus(dynamic_cast<InteractiveObject*>(part));
    auto* editable = dynamic_cast<IEditableText*>(part);
    // Selecting everything lets the next typed character replace the old number.
    if (editable && (editable->get_editable() || editable->get_selectable())) editable->selectAll();
}

// The part name declared here has to match the registered field name. Default arguments in braces
// repeat those of the class declaration and must change with them.
RT_REGISTER_CLASS(NumericStepper, "org.zavevuzo.kivUI.components.NumericStepper", Spinner) {
    SkinPartUtil::declareSkinParts(b.info(), {"textDisplay"});
    RT_FIELD(textDisplay);
    RT_FIELD(maxChanged_);
    RT_FIELD(stepSizeChanged_);
    RT_PROP(maxChars);
    RT_FIELD(maxCharsChanged_);
    RT_PROP(valueFormatFunction);
    RT_FIELD(valueFormatFunctionChanged_);
    RT_PROP(valueParseFunction);
    RT_FIELD(valueParseFunctionChanged_);
    // Overrides, in slot order.
    RT_METHOD(set_enabled);
    RT_METHOD(commitProperties);
    RT_METHOD(setFocus);
    RT_METHOD(get_hostComponentKey);
    RT_METHOD(partAdded);
    RT_METHOD(partRemoved);
    RT_METHOD(setValue);
    RT_METHOD(changeValueByStep, {Dynamic(true)});
    // Own operations.
    RT_METHOD(commitTextInput, {Dynamic(false)});
    RT_METHOD(calculateWidestValue);
    RT_METHOD(applyDisplayFormatFunction);
    RT_METHOD(onEnterHander);
    RT_METHOD(textDisplay_focusOutHandler);
}
