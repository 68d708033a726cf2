#pragma once
// A spinner with a text input that shows the value and takes a typed one. The text is taken
// in when the input loses focus, when Enter is released in it, and before a button steps;
// an optional parse function reads it and an optional format function writes it. The input
// is as wide as the widest value the range can show. Without the input (no skin, or a skin
// without it) values, focus and validation still work; settings for the input wait for it.
#include "ui/components/Spinner.h"

class Function;
class KeyboardEvent;
class TextInput;

class NumericStepper : public Spinner {
    RT_CLASS(NumericStepper)
public:
    NumericStepper();
    ~NumericStepper() override;

    // ---- Skin part ----
    Ref<TextInput> textDisplay;

    // ---- Properties ----
    int get_maxChars() { return _maxChars; }
    int set_maxChars(int value);
    Ref<Function> get_valueFormatFunction() { return _valueFormatFunction; }
    Ref<Function> set_valueFormatFunction(const Ref<Function>& value);
    Ref<Function> get_valueParseFunction() { return _valueParseFunction; }
    Ref<Function> set_valueParseFunction(const Ref<Function>& value);

    // ---- Overrides, in slot order ----
    bool set_enabled(bool value) override;
    void commitProperties() override;
    void setFocus() override;
    Dynamic get_hostComponentKey() override;
    void partAdded(const String& partName, const Dynamic& instance) override;
    // A replaced input must no longer commit into this stepper.
    void partRemoved(const String& partName, const Dynamic& instance) override;
    double set_maximum(double value) override;
    double set_stepSize(double value) override;
    void setValue(double value) override;
    void changeValueByStep(bool increase = true) override;

    // ---- Own operations ----
    void commitTextInput(bool dispatchChange = false);
    // Characters needed for the widest of minimum, maximum and the longer one plus a step.
    double calculateWidestValue();
    void applyDisplayFormatFunction();
    void onEnterHander(KeyboardEvent* event);
    void textDisplay_focusOutHandler(Event* event);

private:
    bool maxChanged_ = false;
    bool stepSizeChanged_ = false;
    bool maxCharsChanged_ = false;
    bool valueFormatFunctionChanged_ = false;
    bool valueParseFunctionChanged_ = false;
    int _maxChars = 0;
    Ref<Function> _valueFormatFunction;
    Ref<Function> _valueParseFunction;

    // Pushes the flagged settings into the input; while there is none they stay flagged.
    void applyFlagsToTextDisplay();
    // Characters of the text the format function (or none) makes of value.
    int shownLength(double value);
};
